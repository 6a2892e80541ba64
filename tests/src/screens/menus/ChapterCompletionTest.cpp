/*
 * Follows the way out of a completed chapter: from the results' menu button to the completed
 * screen, on to the all-stars screen when every star is held, and then to the chapter selection or
 * the closing comic. A test sets the progress with CompleteChapter, leaves with LeaveByMenu, waits
 * for each scene with Arrive and moves on with PressNext or the back key. Saved reads the stored
 * progress back, to compare it with the state in memory. The other tests show the cards directly
 * or ask for a screen that is not due.
 */
#include "src/screens/ResultsFixture.h"

#include "screens/menus/ChapterComplete3StarsScene.h"
#include "screens/menus/ChapterCompleteScene.h"
#include "screens/menus/ChapterCompletion.h"
#include "screens/menus/ChapterSelectionScene.h"
#include "screens/menus/ComicScene.h"
#include "ui/resources/ResourceProxy.h"
#include "ui/scenes/SceneManager.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/SerializationUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace screenstest
{
namespace
{

// The first chapter's level 0 played from its level selection over the chapter selection, the menus
// loaded, and every level of the chapter completed.
class ChapterCompletionTest : public ResultsFixture
{
protected:
    void SetUp() override
    {
        ResultsFixture::SetUp();
        UI::ResourceProxy::Instance()->Load(UI::ResourceProxy::LOAD_MENUS);
        UI::SceneManager* const scenes = UI::SceneManager::Instance();
        // The order builds the stack that the tests expect to see taken down: the chapter
        // selection at the bottom, the level selection above it, the level last.
        ASSERT_TRUE(scenes->SetRootScene("ChapterSelectionScene"));
        ASSERT_TRUE(scenes->PushScene("LevelSelectionScene"));
        Frames(40);
        chapters = dynamic_cast<UI::ChapterSelectionScene*>(scenes->GetScene("ChapterSelectionScene"));
        ASSERT_NE(chapters, nullptr);
        LoadChapterLevel(0, 0);
    }

    // Without an active scene the name is empty, which matches none of the names asked for.
    std::string TopName() const
    {
        const UI::Scene* const top = UI::SceneManager::Instance()->GetActiveScene();
        return top ? top->GetName().c_str() : "";
    }

    // Frames until the scene is on top and its transition has settled; false after 2 s.
    bool Arrive(const std::string& name)
    {
        for (int i = 0; i < 120; ++i)
        {
            const UI::Scene* const top = UI::SceneManager::Instance()->GetActiveScene();
            // The name is compared first, so the state is not asked of a null scene. The result is
            // taken before Frame runs, which gives the settled scene one more frame before the
            // caller goes on.
            const bool arrived = TopName() == name && top->GetState() == UI::SCENE_ACTIVE;
            Frame();
            if (arrived)
            {
                return true;
            }
        }
        return false;
    }

    // The level completed with its last stars and left by the results' menu button.
    void LeaveByMenu(int stars)
    {
        EnterAndShow(GameMode::Chapter, stars, true);
        RunFlight();
        // The button is pressed only once the wait for the buttons has succeeded, with 20 further
        // steps for them to settle.
        ASSERT_GE(FramesUntilButtons(), 0);
        Frames(20, FrameTime);
        ResultsFixture::Press("ButtonMenu");
    }

    // A tap on the top scene's Next button.
    void PressNext()
    {
        // The assertion below leaves by a plain return, so this helper has to stay void.
        UI::View* const next = UI::SceneManager::Instance()->GetActiveScene()->FindView("ButtonNext");
        ASSERT_NE(next, nullptr);
        const UIPoint at = next->GetGlobalPosition();
        // The button's centre is its position plus half its size, and that point is tapped as well
        // as checked; 512 is the middle of a screen 1024 wide.
        EXPECT_NEAR(at.x + next->GetSize().width / 2.0f, 512.0f, 8.0f);
        EXPECT_NEAR(at.y + next->GetSize().height / 2.0f, 680.0f, 8.0f);
        Tap({at.x + next->GetSize().width / 2.0f, at.y + next->GetSize().height / 2.0f});
        Frames(30);
    }

    // Loads into a fresh object, so the flags come from the file and not from the running game.
    // The record is the first chapter's.
    zq::GameProgress::LocationRecord Saved() const
    {
        zq::GameProgress saved;
        EXPECT_TRUE(zq::SerializationUtils::Load(saved, "GameProgress.bin", 0));
        return saved.locations[0];
    }

    UI::ChapterSelectionScene* chapters = nullptr;
};

TEST_F(ChapterCompletionTest, EveryStarBringsTheCompletedScreenThenTheAllStarsScreenThenTheChapterSelection)
{
    CompleteChapter(3);
    // The total is raised to the chapter's maximum, which makes the all-stars screen due as well.
    play.state->progress.locations[0].stars = zq::LocationInfoUtils::GetMaxStarCount(play.state->location);
    // With the closing comic marked as seen, the way ends on the chapter selection; the back key
    // test leaves the mark unset and ends on the comic.
    play.state->locationState.finished = true;
    LeaveByMenu(3);
    ASSERT_TRUE(Arrive("ChapterCompleteScene"));
    EXPECT_TRUE(play.state->progress.locations[0].completed);
    // Each flag is set and saved when its own screen comes, not both at the first one.
    EXPECT_FALSE(play.state->progress.locations[0].allStars) << "not yet";
    EXPECT_EQ(Saved().completed, 1);
    auto* const completed = dynamic_cast<UI::ChapterCompleteScene*>(
        UI::SceneManager::Instance()->GetScene("ChapterCompleteScene"));
    ASSERT_NE(completed, nullptr);
    EXPECT_EQ(completed->GetCompletionView().GetUnlockedItems().GetImageName(),
              lang::String("CHAPTER_ITEMS_CLASSROOM"));
    EXPECT_FALSE(Results().IsVisible()) << "reset as the level screen faded out";

    PressNext();
    ASSERT_TRUE(Arrive("ChapterComplete3StarsScene"));
    EXPECT_EQ(Saved().allStars, 1);
    PressNext();
    ASSERT_TRUE(Arrive("ChapterSelectionScene"));
    EXPECT_EQ(UI::SceneManager::Instance()->GetSceneStack().size(), 1) << "the level screens have gone too";
    // Pages count from 0, so 1 is the second chapter; the first now has all its stars and is
    // passed over.
    EXPECT_EQ(chapters->GetChapterSelectionView().GetPanel().GetActivePage(), 1)
        << "turned to the first chapter that lacks stars";

    // The chapter selection's turn leaves another chapter current; back in the first one:
    zq::LocationInfoUtils::Load(play.state->location, 0);
    // Both of the chapter's flags are set by now, so the call finds nothing due and leaves the top
    // scene as it is.
    EXPECT_FALSE(UI::showChapterComplete()) << "neither screen comes again";
    EXPECT_EQ(TopName(), "ChapterSelectionScene");
}

TEST_F(ChapterCompletionTest, AChapterFirstCompletedWithoutEveryStarShowsOnlyTheCompletedScreen)
{
    // Two stars leave the chapter completed but short of its maximum, so after the first screen
    // Next leads straight to the chapter selection.
    CompleteChapter(2);
    play.state->locationState.finished = true;
    LeaveByMenu(2);
    ASSERT_TRUE(Arrive("ChapterCompleteScene"));
    PressNext();
    ASSERT_TRUE(Arrive("ChapterSelectionScene"));
    EXPECT_FALSE(Saved().allStars);

    // The last missing star, later: the all-stars screen alone.
    CompleteChapter(3);
    // Called directly, without playing a level again. The completed flag is already set, so the
    // all-stars screen is the one still due.
    EXPECT_TRUE(UI::showChapterComplete());
    ASSERT_TRUE(Arrive("ChapterComplete3StarsScene"));
    EXPECT_EQ(Saved().allStars, 1);
}

TEST_F(ChapterCompletionTest, TheBackKeyActsAsNextAndTheFirstChapterEndsOnItsClosingComic)
{
    CompleteChapter(3);
    // The comic at the end depends on this mark being unset, so the test checks its starting point
    // first.
    ASSERT_FALSE(play.state->locationState.finished);
    LeaveByMenu(3);
    ASSERT_TRUE(Arrive("ChapterCompleteScene"));
    EXPECT_TRUE(Back());
    ASSERT_TRUE(Arrive("ChapterComplete3StarsScene"));
    EXPECT_TRUE(Back());
    ASSERT_TRUE(Arrive("ComicScene")) << "the closing comic, over the chapter selection";
    // The stack is ordered from the bottom up: index 0 is the chapter selection, index 1 the comic
    // over it.
    const lang::Array<UI::Scene*>& stack = UI::SceneManager::Instance()->GetSceneStack();
    ASSERT_EQ(stack.size(), 2);
    EXPECT_EQ(stack[0]->GetName(), lang::String("ChapterSelectionScene"));
    EXPECT_TRUE(play.state->locationState.finished);
}

// The completed screen's card holds the icons of what the chapter unlocks for the own contraptions (the
// radio controller and the trapdoor's lever, which come with the truck and the trapdoor, have none of
// their own), the all-stars screen's the chapter's bonus.
TEST_F(ChapterCompletionTest, EachChapterCardShowsTheIconsOfItsUnlockedItemsAndTheAllStarsCardItsBonus)
{
    // This test shows the views without going through the results, so it loads their art itself.
    UI::ResourceProxy::Instance()->Load(UI::ResourceProxy::LOAD_CHAPTER_COMPLETE);
    UI::SceneManager* const scenes = UI::SceneManager::Instance();
    auto* const completed = dynamic_cast<UI::ChapterCompleteScene*>(scenes->GetScene("ChapterCompleteScene"));
    auto* const stars =
        dynamic_cast<UI::ChapterComplete3StarsScene*>(scenes->GetScene("ChapterComplete3StarsScene"));
    ASSERT_NE(completed, nullptr);
    ASSERT_NE(stars, nullptr);
    // For each chapter, the card's image with its icons in slot order, then the bonus card with
    // its single icon. This local array hides the fixture's pointer of the same name.
    const struct
    {
        int chapter;
        const char* card;
        std::vector<std::string> items;
        const char* bonusCard;
        std::string bonus;
    } chapters[] = {
        {0,
         "CHAPTER_ITEMS_CLASSROOM",
         {"SHELF", "TENNIS_BALL", "SOCCER_BALL", "BALLOON", "SCISSORS", "BUCKET", "MEDIUM_BOX", "SMALL_BOX",
          "STAR", "BASKET"},
         "CHAPTER_BONUS_CLASSROOM",
         "BOOK"},
        {1,
         "CHAPTER_ITEMS_BACKYARD",
         {"BOWLING_BALL", "HOOK", "ROPE", "BILLIARDS_BALL", "PIPE", "PIPE90", "SKATEBOARD", "SEESAW",
          "SPRING", "DART", "SLINGSHOT"},
         "CHAPTER_BONUS_BACKYARD",
         "BOXING_GLOVE"},
        {2,
         "CHAPTER_ITEMS_BEDROOM",
         {"DOLL", "MAGNET", "PINBALL", "PLANE", "LAMP", "BUMPER", "TRUCK", "TRAPDOOR"},
         "CHAPTER_BONUS_BEDROOM",
         "PIGGY_BANK"},
        {3, "CHAPTER_ITEMS_TREEHOUSE", {"BOUNCY_BALL", "ZIP_LINE"}, "CHAPTER_BONUS_TREEHOUSE", "HELICOPTER"},
    };
    // Returns the icon names of the filled slots in order and checks on the way that each icon has
    // its art and a visible tile.
    const auto shown = [](const UI::ChapterCompletionView& view)
    {
        std::vector<std::string> icons;
        for (int i = 0; i < view.GetItemCount(); ++i)
        {
            const UI::ImageView& icon = view.GetItemIcon(i);
            EXPECT_TRUE(icon.IsVisible() && view.GetItemTile(i).IsVisible()) << i;
            EXPECT_GT(icon.GetImageSize().width, 0.0f) << icon.GetImageName().c_str() << " is in the sheet";
            icons.push_back(icon.GetImageName().c_str());
        }
        // The same view is shown for one chapter after another, so slots left over must be hidden:
        // after the second chapter's 11 items the third has 8, and slots 8 to 10 have to go.
        for (int i = view.GetItemCount(); i < UI::ChapterCompletionView::MaxItems; ++i)
        {
            EXPECT_FALSE(view.GetItemIcon(i).IsVisible() || view.GetItemTile(i).IsVisible()) << i;
        }
        return icons;
    };
    for (const auto& c : chapters)
    {
        play.state->location.index = c.chapter;
        UI::ChapterCompletionView& items = completed->GetCompletionView();
        items.Show(true);
        EXPECT_EQ(items.GetUnlockedItems().GetImageName(), lang::String(c.card));
        std::vector<std::string> expected;
        for (const std::string& item : c.items)
        {
            // The table leaves out the common prefix: "SHELF" stands for "CHAPTER_ITEM_SHELF".
            expected.push_back("CHAPTER_ITEM_" + item);
        }
        // Comparing whole lists also catches a wrong order, a missing icon or one too many.
        EXPECT_EQ(shown(items), expected) << c.chapter;
        UI::ChapterCompletionView& bonus = stars->GetCompletionView();
        bonus.Show(true);
        EXPECT_EQ(bonus.GetUnlockedItems().GetImageName(), lang::String(c.bonusCard));
        EXPECT_EQ(shown(bonus), std::vector<std::string>{"CHAPTER_ITEM_" + c.bonus}) << c.chapter;
    }
}

TEST_F(ChapterCompletionTest, NothingIsDueOutsideTheChaptersOrBeforeTheLastLevel)
{
    CompleteChapter(3);
    // The chapter is complete at this point, so the index outside the chapters is the one thing
    // that can hold the screens back.
    play.state->location.index = -2;
    EXPECT_FALSE(UI::showChapterComplete());
    play.state->location.index = 0;
    // With the index valid again, a single level set back to playable is enough to make the
    // chapter incomplete.
    play.state->locationState.levels[1].status = zq::LocationState::Playable;
    play.state->locationState.levels[0].status = zq::LocationState::Completed + 3;
    EXPECT_FALSE(UI::showChapterComplete()) << "a level is still open";
    // A refused call must not mark the chapter either, or its screen would be skipped once the
    // last level is done.
    EXPECT_FALSE(play.state->progress.locations[0].completed);
}

} // namespace
} // namespace screenstest
