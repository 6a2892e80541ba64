/*
 * Follows the result screen from the moment a level is solved: the character rests, flies into the
 * panel, the stars stamp, and the buttons zoom in. Tests step through this order with the fixture:
 * show a result, run the flight, count frames until the buttons, give them time to zoom, then
 * press. Around that sequence they check which buttons a chapter or downloaded level offers, where
 * Next, Retry and the back key lead, and that items are unlocked and saved. Progress is edited in
 * the play state before the result is shown, as the outcome depends on it.
 */
#include "src/screens/ResultsFixture.h"

#include "play/GameScreenController.h"
#include "play/resources/SoundSystemUtils.h"
#include "screens/game/LevelLoadingScene.h"
#include "support/HostLog.h"
#include "ui/scenes/SceneManager.h"
#include "ui/widgets/Button.h"
#include "world/progress/GameProgressUtils.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/SerializationUtils.h"
#include "world/records/AudioId.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace screenstest
{
namespace
{

class LevelCompletedViewTest : public ResultsFixture
{
protected:
    // Adds up the unlocked flags, so it counts items only as long as a flag is 0 or 1.
    int UnlockedItems() const
    {
        int count = 0;
        for (const zq::GameProgress::ItemRecord& item : play.state->progress.items)
        {
            count += item.unlocked;
        }
        return count;
    }
};

TEST_F(LevelCompletedViewTest, TheCharacterRestsOnThePointThenGrowsIntoThePanel)
{
    ShowResults(0, false);
    UI::View& flying = Widget("ImageResultVemo");
    const UIPoint start = flying.GetPosition();
    EXPECT_FLOAT_EQ(flying.GetScale(), 0.46f);
    EXPECT_FLOAT_EQ(flying.GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(Widget("PanelResult").GetAlpha(), 0.0f) << "the panel waits for the character";

    // At 60 frames a second 57 frames are 0.95 s, just inside the rest, and the 12 that follow
    // lead to 1.15 s, about halfway through the flight of 0.3 s.
    Frames(57, FrameTime);
    EXPECT_FLOAT_EQ(flying.GetScale(), 0.46f) << "it rests for a second";
    EXPECT_FLOAT_EQ(flying.GetPosition().x, start.x);
    EXPECT_FLOAT_EQ(flying.GetPosition().y, start.y);
    Frames(12, FrameTime);
    EXPECT_GT(flying.GetScale(), 0.5f) << "then grows";
    EXPECT_LT(flying.GetScale(), 1.0f);

    // RunFlight() returns the frames it still took, so the 57 + 12 already run are added; 1.3 s at
    // 60 a second are 78 frames, which leaves it about 9.
    const int frames = 69 + RunFlight();
    EXPECT_NEAR(frames * FrameTime, 1.3f, 3.0f * FrameTime) << "1.0 s of rest and 0.3 s of flight";
    EXPECT_FLOAT_EQ(flying.GetAlpha(), 0.0f) << "the resting picture of the panel takes over";
    EXPECT_FLOAT_EQ(Widget("PanelResult").GetAlpha(), 1.0f);
    EXPECT_NEAR(flying.GetPosition().x + flying.GetSize().width / 2.0f, Width / 2.0f, 1.0f);
    EXPECT_NEAR(flying.GetPosition().y + flying.GetSize().height / 2.0f, 200.0f, 1.0f)
        << "it arrives at a quarter of the height or lower, whole";
}

// With no star the buttons come at once; the first star adds 0.5 s and each further one 0.4 s, so
// three take 0.5 + 2 * 0.4 = 1.3 s. The badge needs all three stars and an improvement together.
struct StarCase
{
    int stars;
    bool improved;
    // When the buttons come after the panel, and whether the badge does.
    float buttonSeconds;
    bool badge;
};

TEST_F(LevelCompletedViewTest,
       TheStarsStampOneAfterAnotherBeforeTheButtonsAndTheBadgeMarksAnImprovedFullResult)
{
    for (const StarCase& c :
         {StarCase{0, true, 0.0f, false}, StarCase{1, true, 0.5f, false}, StarCase{2, false, 0.9f, false},
          StarCase{3, true, 1.3f, true}, StarCase{3, false, 1.3f, false}})
    {
        SCOPED_TRACE(testing::Message() << c.stars << " stars, improved " << c.improved);
        ShowResults(c.stars, c.improved);
        RunFlight();
        // Counted from the end of the flight, not from when the result was shown; a negative count
        // means the buttons never came.
        const int frames = FramesUntilButtons();
        ASSERT_GE(frames, 0) << "the buttons come";
        EXPECT_NEAR(frames * FrameTime, c.buttonSeconds, 3.0f * FrameTime);
        EXPECT_EQ(Widget("ImageBestResult").IsVisible(), c.badge);
        for (int k = 1; k <= 3; ++k)
        {
            // The sound ids of the three stars follow one another, so star 3 is ResultScreenStar1
            // + 2. With two stars the first two are requested once each and the third not at all.
            EXPECT_EQ(zq::SoundSystemUtils::GetRequestCount(zq::AudioId::ResultScreenStar1 + k - 1),
                      k <= c.stars ? 1 : 0)
                << "star " << k;
        }
        const char* const stars[] = {"One", "Two", "Three"};
        const char* const empty[] = {"OneEmpty", "TwoEmpty", "ThreeEmpty"};
        // Each star is a pair of pictures of which exactly one shows: with two stars One, Two and
        // ThreeEmpty.
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_EQ(Widget(stars[k]).IsVisible(), k < c.stars);
            EXPECT_EQ(Widget(empty[k]).IsVisible(), k >= c.stars);
        }
        Frames(20, FrameTime);
        EXPECT_FLOAT_EQ(Widget("ButtonMenu").GetScale(), 1.0f) << "the buttons have zoomed in";
        ASSERT_TRUE(UI::SceneManager::Instance()->PopScene());
        Frames(40);
    }
}

// The first entry of shown is also the button the test waits for, as the two places use different
// menu buttons; a name from hidden in its place would be waited for in vain.
struct PlaceCase
{
    int location;
    std::vector<std::pair<std::string, UIPoint>> shown;
    std::vector<std::string> hidden;
};

TEST_F(LevelCompletedViewTest, AChapterLevelOffersMenuRetryAndNextAndAnyOtherLevelMenuAndRetry)
{
    for (const PlaceCase& c :
         {PlaceCase{0,
                    {{"ButtonMenu", {392, 600}}, {"ButtonRetry", {512, 600}}, {"ButtonForward", {632, 600}}},
                    {"ButtonMenuWoC", "ButtonRetryWoC", "ButtonShare", "LabelShare"}},
          PlaceCase{-2,
                    {{"ButtonMenuWoC", {452, 600}}, {"ButtonRetryWoC", {572, 600}}},
                    {"ButtonMenu", "ButtonRetry", "ButtonForward", "ButtonShare", "LabelShare"}}})
    {
        SCOPED_TRACE(c.location);
        ShowResults(1, true, c.location);
        RunFlight();
        ASSERT_GE(FramesUntilButtons(c.shown[0].first), 0);
        Frames(20, FrameTime);
        for (const auto& [name, centre] : c.shown)
        {
            EXPECT_TRUE(Widget(name).IsVisible()) << name;
            const UIPoint at = CentreOf(name);
            EXPECT_NEAR(at.x, centre.x, 8.0f) << name;
            EXPECT_NEAR(at.y, centre.y, 8.0f) << name;
        }
        for (const std::string& name : c.hidden)
        {
            EXPECT_FALSE(Widget(name).IsVisible()) << name;
        }
        if (c.location == 0)
        {
            // Read back: the earned star is yellow, the empty one grey, the forward button drawn over the
            // bottom strip.
            const test::Picture picture = Screenshot();
            // One star was earned: x = 392 lies on the first star and 632 on the third. Index 0 is
            // red and 2 is blue, so much red with little blue reads as yellow, while the grey of
            // the empty star has plenty of blue.
            const test::Picture::Rgba earned = picture.at(392, 450);
            const test::Picture::Rgba empty = picture.at(632, 450);
            EXPECT_GT(earned[0], 200);
            EXPECT_LT(earned[2], 120) << "yellow";
            EXPECT_GT(empty[2], 150) << "grey";
            const test::Picture::Rgba strip = picture.at(512, 690);
            const test::Picture::Rgba forward = picture.at(632, 600);
            EXPECT_NE(forward, strip);
        }
        ASSERT_TRUE(UI::SceneManager::Instance()->PopScene());
        Frames(40);
    }
}

TEST_F(LevelCompletedViewTest,
       NextIsDisabledOnTheChaptersLastLevelWhileTheNextChapterIsLockedAndLevelsAreOpen)
{
    LoadChapterLevel(0, 0);
    const int last = play.state->location.levelCount - 1;
    for (const bool nextChapterOpen : {false, true})
    {
        SCOPED_TRACE(nextChapterOpen);
        // Only the next chapter's lock differs between the rounds; in both a level of this chapter
        // is left playable, so the chapter is not finished and Next depends on the lock alone.
        play.state->progress.locations[1].unlocked = nextChapterOpen;
        play.state->locationState.currentLevel = last;
        play.state->locationState.levels[1].status = zq::LocationState::Playable;
        EnterAndShow(GameMode::Chapter, 0, false);
        RunFlight();
        ASSERT_GE(FramesUntilButtons(), 0);
        EXPECT_EQ(static_cast<UI::Button&>(Widget("ButtonForward")).GetState(),
                  nextChapterOpen ? UI::Button::STATE_NORMAL : UI::Button::STATE_DISABLED);
        ASSERT_TRUE(UI::SceneManager::Instance()->PopScene());
        Frames(40);
    }
}

TEST_F(LevelCompletedViewTest,
       NextAfterTheChaptersLastLevelReturnsToTheChapterSelectionThroughTheLoadingScreen)
{
    // A bare scene under the main menu's name, since the test needs only an entry of that name at
    // the bottom of the stack.
    struct MenuScene : UI::Scene
    {
        lang::String GetName() const override { return "MainMenuScene"; }
    };
    UI::SceneManager& scenes = *UI::SceneManager::Instance();
    auto* const menu = new MenuScene();
    scenes.RegisterScene(*menu);
    menu->Init(context.ptr(), &play.audio);
    ASSERT_TRUE(scenes.InsertScene(0, "MainMenuScene")) << "the menus below the level selection";
    auto* const loading = new UI::LevelLoadingScene();
    scenes.RegisterScene(*loading);
    loading->Init(context.ptr(), &play.audio);
    LoadChapterLevel(0, 0);
    zq::GameState& state = *play.state;
    state.locationState.currentLevel = state.location.levelCount - 1;
    // With the next chapter locked the button could be disabled, as the test above shows, and the
    // press would lead nowhere.
    state.progress.locations[1].unlocked = 1;
    // Both completion screens seen already.
    state.progress.locations[0].completed = 1;
    state.progress.locations[0].allStars = 1;
    EnterAndShow(GameMode::Chapter, 0, false);
    RunFlight();
    ASSERT_GE(FramesUntilButtons(), 0);
    Frames(20, FrameTime);
    Press("ButtonForward");
    ASSERT_TRUE(WaitForLog("FlurryAgent.onEvent Next Chapter Level "));
    EXPECT_NE(Events("Next Chapter Level")[0].find("Customer_ID=androidmarket"), std::string::npos);
    EXPECT_EQ(loading->GetLoadingLocation(), UI::LevelLoadingScene::LoadingChapterSelection);
    EXPECT_EQ(loading->GetLevelIndex(), -1);
    const lang::Array<UI::Scene*>& stack = scenes.GetSceneStack();
    ASSERT_GE(stack.size(), 2);
    EXPECT_EQ(stack[stack.size() - 1], loading);
    for (const UI::Scene* below : stack)
    {
        EXPECT_NE(below->GetName(), lang::String("LevelSelectionScene")) << "the level selection has left";
    }
}

TEST_F(LevelCompletedViewTest,
       AnImprovedResultThatCompletesTheChapterUnlocksItsItemsTheExtraOneOnlyWithEveryStar)
{
    struct Case
    {
        bool improved;
        int stars;
        // Items beyond those of a result that unlocks nothing.
        int extra;
    };
    LoadChapterLevel(0, 0);
    // Counts what UnlockItems() gives chapter 0 on fresh progress, with false for the extra item,
    // so the expected numbers follow the game's rules instead of being written out here. If that
    // gives 5, the cases expect 0, 5 and 6.
    const int chapterItems = [&]
    {
        zq::GameProgress probe;
        zq::GameProgressUtils::UnlockItems(probe, 0, 0, false);
        int count = 0;
        for (const zq::GameProgress::ItemRecord& item : probe.items)
        {
            count += item.unlocked;
        }
        return count;
    }();
    ASSERT_GT(chapterItems, 0);
    for (const Case& c : {Case{false, 3, 0}, Case{true, 2, chapterItems}, Case{true, 3, chapterItems + 1}})
    {
        SCOPED_TRACE(testing::Message() << "improved " << c.improved << ", stars " << c.stars);
        // Locked again in every round; items left open by the round before would not count as new.
        zq::GameProgressUtils::LockAllItems(play.state->progress);
        const int before = UnlockedItems();
        CompleteChapter(c.stars);
        EnterAndShow(GameMode::Chapter, c.stars, c.improved);
        RunFlight();
        EXPECT_EQ(UnlockedItems() - before, c.extra);
        zq::GameProgress saved;
        if (c.extra > 0)
        {
            ASSERT_TRUE(zq::SerializationUtils::Load(saved, "GameProgress.bin", 0))
                << "the unlocks are saved";
            // Compares the whole item array, so a save made before the last unlock would be
            // noticed.
            EXPECT_EQ(std::memcmp(saved.items, play.state->progress.items, sizeof saved.items), 0);
        }
        Frames(5);
        EXPECT_EQ(UnlockedItems() - before, c.extra) << "once per result";
        ASSERT_TRUE(UI::SceneManager::Instance()->PopScene());
        Frames(40);
    }
}

TEST_F(LevelCompletedViewTest, TheBackKeyIsSwallowedDuringTheFlightAndThenLeavesByTheMenuButton)
{
    ShowResults(0, false, -2);
    ASSERT_TRUE(Back()) << "swallowed";
    Frames(5, FrameTime);
    // Two scenes are the level and the one below it, so a single one later on means that the level
    // was popped.
    EXPECT_EQ(UI::SceneManager::Instance()->GetSceneStack().size(), 2) << "the level stays";
    RunFlight();
    ASSERT_GE(FramesUntilButtons("ButtonMenuWoC"), 0);
    EXPECT_TRUE(Back());
    Frames(40);
    EXPECT_EQ(UI::SceneManager::Instance()->GetSceneStack().size(), 1) << "back to the screen below";
    EXPECT_FALSE(Results().IsVisible()) << "reset as the level screen has gone";
}

TEST_F(LevelCompletedViewTest, RetryLogsTheStarsAndReplaysTheLevel)
{
    ShowResults(3, false);
    RunFlight();
    ASSERT_GE(FramesUntilButtons(), 0);
    Frames(20, FrameTime);
    Press("ButtonRetry");
    ASSERT_TRUE(WaitForLog("FlurryAgent.onEvent Continue Chapter Level "));
    const std::vector<std::string> events = Events("Continue Chapter Level");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("Stars=3"), std::string::npos) << events[0];
    EXPECT_NE(events[0].find("LevelID="), std::string::npos) << events[0];
    EXPECT_FALSE(Results().IsVisible());
    EXPECT_FALSE(Widget("ButtonMenu").IsVisible()) << "the buttons are reset for the next result";
    EXPECT_EQ(UI::SceneManager::Instance()->GetActiveScene(), scene);
}

TEST_F(LevelCompletedViewTest, UploadReportsFromAnotherThreadOnlyChangeTheCaptionsInTheNextUpdate)
{
    ShowResults(0, false);
    // Each report only leaves a note that the next update picks up, so every step below is report,
    // frame, check. Reading the widgets without the frame would show the captions of the report
    // before.
    Results().SolutionUploadBegins();
    EXPECT_FALSE(Widget("LabelSharingSolution").IsVisible()) << "recorded, not applied";
    Frame();
    EXPECT_TRUE(Widget("LabelSharingSolution").IsVisible());
    Results().SolutionUploadCompleted(nullptr);
    Frame();
    EXPECT_FALSE(Widget("LabelSharingSolution").IsVisible());
    EXPECT_TRUE(Widget("LabelSharingSolutionCompleted").IsVisible());
    EXPECT_TRUE(Results().IsShareDisabled());
    // A failure after a completed upload takes the completed caption back, so the latest report
    // decides.
    Results().SolutionUploadFailed(nullptr);
    Frame();
    EXPECT_FALSE(Widget("LabelSharingSolutionCompleted").IsVisible());
    EXPECT_TRUE(Widget("ButtonShare").IsVisible()) << "offered again";
    // Hide() acts on the widgets at once, with no frame in between, unlike the reports.
    Results().Hide(true);
    EXPECT_FALSE(Widget("ButtonShare").IsVisible());
}

} // namespace
} // namespace screenstest
