/*
 * Checks how the game view arranges, shows, dims and blocks its controls, and what it writes about
 * the level: number, name and description. Tests enter a level, call the view or press its
 * widgets, then run frames, because slides, fades and presses take effect over the frames that
 * follow. The back key's meaning depends on the state it meets: it toggles the pause menu during
 * set-up, stops a running contraption, and is taken without effect while the level-complete
 * picture shows.
 */
#include "src/screens/GameSceneFixture.h"
#include "src/screens/LetterBoxedScreen.h"

#include "play/GameScreenController.h"
#include "ui/resources/Localization.h"
#include "ui/scenes/SceneManager.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/LabelView.h"
#include "ui/widgets/ToggleButton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace screenstest
{
namespace
{

using State = zq::GameScreenState;

class GameViewTest : public GameSceneFixture
{
protected:
    UI::ToggleButton& Play() { return static_cast<UI::ToggleButton&>(Widget("ButtonPlay")); }

    // Each axis may be off by up to 8, so a centre at 957, 326 still passes for 964, 320.
    void ExpectCentre(const std::string& name, float x, float y)
    {
        const UIPoint centre = CentreOf(name);
        EXPECT_NEAR(centre.x, x, 8.0f) << name;
        EXPECT_NEAR(centre.y, y, 8.0f) << name;
    }
};

TEST_F(GameViewTest, TheControlsStandWhereTheLayoutPutsThemAndTheMenuSlidesOut)
{
    LoadFixture("goal_touch_anything");
    Enter(GameMode::Chapter);
    Frames(20);
    EXPECT_EQ(View().GetPauseMenuState(), UI::GameView::PAUSE_MENU_COLLAPSED);
    ExpectCentre("ButtonPause", 50, 50);
    ExpectCentre("ButtonPlay", 964, 320);
    EXPECT_TRUE(Play().IsInteractable());

    Press("ButtonPause");
    EXPECT_EQ(View().GetPauseMenuState(), UI::GameView::PAUSE_MENU_OPEN);
    // The pause button moves with the menu, 200 to the right, and returns to 50 when it closes.
    ExpectCentre("ButtonPause", 250, 50);
    ExpectCentre("ButtonMenu", 100, 220);
    ExpectCentre("ButtonRestart", 100, 340);
    ExpectCentre("ButtonAudio", 100, 460);
    EXPECT_EQ(play.controller->getScreenState(), State::LevelMenu);
    EXPECT_FALSE(Play().IsInteractable()) << "the play button slid away with the open menu";

    Press("ButtonPause");
    EXPECT_EQ(View().GetPauseMenuState(), UI::GameView::PAUSE_MENU_CLOSED);
    ExpectCentre("ButtonPause", 50, 50);
    EXPECT_TRUE(Play().IsInteractable());
    EXPECT_FALSE(Widget("Background").IsVisible());
}

// The indices count from zero and the label from one: location 1, level 4 reads "2 - 5". A
// downloaded level sits at location -2, where the same sum would give -1, so the label is hidden
// and its text goes unchecked.
struct LevelNumberCase
{
    int location;
    int level;
    bool shown;
    const char* text;
};

TEST_F(GameViewTest, ChapterLevelsShowTheirNumberAndDownloadedOnesNone)
{
    for (const LevelNumberCase& c : {LevelNumberCase{1, 4, true, "2 - 5"},
                                     LevelNumberCase{0, 0, true, "1 - 1"}, LevelNumberCase{-2, 0, false, ""}})
    {
        LoadFixture("goal_touch_anything", c.location, c.level);
        View().UpdateLevelInfo();
        const auto& label = static_cast<UI::LabelView&>(Widget("LabelLevelNumber"));
        EXPECT_EQ(label.IsVisible(), c.shown) << c.location;
        if (c.shown)
        {
            EXPECT_EQ(std::string(label.GetText().c_str()), c.text);
        }
    }
}

// The third case has words that match no text ID and must come out unchanged even in German; the
// empty one hides the label, and its text is not compared.
struct DescriptionCase
{
    const char* description;
    const char* language;
    bool shown;
    const char* text;
};

// A chapter level's description names a text; own and downloaded levels carry their author's words.
TEST_F(GameViewTest, TheBannerShowsTheLevelsDescriptionBelowTheNameTranslatedWhenItIsATextID)
{
    const DescriptionCase cases[] = {
        {"LEVEL_CLASSROOM_PRESS_PLAY_DESCRIPTION", "en_EN", true,
         "Everything is ready: press play and watch the ball roll into the bucket."},
        {"LEVEL_CLASSROOM_PRESS_PLAY_DESCRIPTION", "de_DE", true,
         "Alles ist bereit: Drück auf Start und sieh zu, wie der Ball in den Eimer rollt."},
        {"Built on a rainy Sunday", "de_DE", true, "Built on a rainy Sunday"},
        {"", "en_EN", false, ""},
    };
    LoadFixture("goal_touch_anything");
    Enter(GameMode::Chapter);
    const auto& name = static_cast<UI::LabelView&>(Widget("LabelLevelName"));
    const auto& label = static_cast<UI::LabelView&>(Widget("LabelLevelDescription"));
    EXPECT_EQ(label.GetParentView(), &name) << "it fades with the name";
    for (const DescriptionCase& c : cases)
    {
        // The language belongs to the shared Localization instance and outlasts the test, so it is
        // put back after the loop. The checks inside are EXPECTs, which let the loop reach that
        // line even when one fails.
        UI::Localization::Instance()->SetActiveLanguage(c.language);
        std::snprintf(play.state->levelInfo.description, sizeof play.state->levelInfo.description, "%s",
                      c.description);
        View().UpdateLevelInfo();
        EXPECT_EQ(label.IsVisible(), c.shown) << c.description;
        if (c.shown)
        {
            EXPECT_EQ(std::string(label.GetText().c_str()), c.text) << c.language;
        }
    }
    UI::Localization::Instance()->SetActiveLanguage("en_EN");
    const UIRect title = name.GetFrame();
    const UIRect below = label.GetFrame();
    // The label is a child of the name, so its frame counts from the name's corner: under a name
    // 600 wide, a label 400 wide has to start at x = 100.
    EXPECT_NEAR(below.x + below.width / 2, title.width / 2, 1.0f) << "centred under the name";
    EXPECT_NEAR(below.y, title.height, 1.0f) << "right below the name";
}

TEST_F(GameViewTest, TheSolutionsButtonNeverShows)
{
    LoadFixture("goal_touch_anything");
    // Made visible before each of two paths, entering the level and UpdateLevelInfo(), as each
    // must hide it by itself.
    Widget("ButtonSolutions").SetVisible(true);
    Enter(GameMode::Chapter);
    EXPECT_FALSE(Widget("ButtonSolutions").IsVisible());
    Widget("ButtonSolutions").SetVisible(true);
    View().UpdateLevelInfo();
    EXPECT_FALSE(Widget("ButtonSolutions").IsVisible());
    EXPECT_FALSE(Widget("ButtonSolutions").IsInteractable());
}

TEST_F(GameViewTest, TheBackKeyOpensTheMenuInSetUpAndStartsOrStopsARunningContraption)
{
    LoadFixture("goal_touch_anything", -2);
    Enter(GameMode::SharedLevel);
    ASSERT_TRUE(RunUntil(State::SetUp));
    EXPECT_TRUE(Back());
    Frames(20);
    EXPECT_EQ(View().GetPauseMenuState(), UI::GameView::PAUSE_MENU_OPEN)
        << "in set-up the key opens the menu";
    EXPECT_TRUE(Back());
    Frames(20);
    EXPECT_EQ(View().GetPauseMenuState(), UI::GameView::PAUSE_MENU_CLOSED) << "and closes it again";
    ASSERT_TRUE(RunUntil(State::SetUp));

    Press("ButtonPlay");
    ASSERT_TRUE(RunUntil(State::Simulation));
    Frames(20);
    EXPECT_EQ(View().GetPauseMenuState(), UI::GameView::PAUSE_MENU_HIDDEN);
    EXPECT_TRUE(Play().IsChecked());
    EXPECT_TRUE(Back());
    EXPECT_TRUE(RunUntil(State::SetUp)) << "with the menu away the key stops the contraption";
    Frames(20);
    // After a run the menu comes back as COLLAPSED, the state it also has on entering the level,
    // not as CLOSED; the key must open it from here too.
    EXPECT_EQ(View().GetPauseMenuState(), UI::GameView::PAUSE_MENU_COLLAPSED);
    EXPECT_TRUE(Back());
    Frames(20);
    EXPECT_EQ(View().GetPauseMenuState(), UI::GameView::PAUSE_MENU_OPEN);
}

TEST_F(GameViewTest, TheBackKeyDoesNothingWhileTheLevelCompletePictureShows)
{
    LoadFixture("goal_touch_anything", -2);
    Enter(GameMode::SharedLevel);
    ASSERT_TRUE(RunUntil(State::SetUp));
    View().startLevelCompleted();
    EXPECT_TRUE(View().IsLevelCompleteStartRunning());
    EXPECT_TRUE(Back()) << "the key is taken";
    Frames(20);
    EXPECT_FALSE(View().IsLevelCompleteStartRunning()) << "the disc has grown and the picture shows";
    EXPECT_FLOAT_EQ(Widget("GameViewResultVemo").GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(Widget("CircleView").GetAlpha(), 0.0f);
    // The first press came while the disc grew, this one with the picture fully shown; both return
    // true, yet neither opens the menu.
    EXPECT_TRUE(Back());
    Frames(20);
    EXPECT_EQ(View().GetPauseMenuState(), UI::GameView::PAUSE_MENU_COLLAPSED) << "the menu stayed shut";
    EXPECT_EQ(play.controller->getScreenState(), State::SetUp);
}

TEST_F(GameViewTest, APressOnASidebarButtonBlocksTheOtherFourUntilItIsHandled)
{
    LoadFixture("goal_touch_anything");
    Enter(GameMode::Chapter);
    Press("ButtonPause");
    ASSERT_EQ(View().GetPauseMenuState(), UI::GameView::PAUSE_MENU_OPEN);
    const char* const buttons[] = {"ButtonPause", "ButtonMenu", "ButtonRestart", "ButtonSolutions",
                                   "ButtonAudio"};
    // The block lasts only until the press is handled, so it is checked straight after the tap,
    // with no Frames() in between. The tapped button is blocked along with the rest.
    Tap(CentreOf("ButtonAudio"));
    for (const char* const name : buttons)
    {
        EXPECT_FALSE(Widget(name).IsInteractable()) << name << " waits while the press is handled";
    }
    Frames(30);
    for (const char* const name : buttons)
    {
        EXPECT_TRUE(Widget(name).IsInteractable()) << name;
    }
}

TEST_F(GameViewTest, ASecondShowOfTheControlsDuringTheSlideStartsNoOther)
{
    LoadFixture("goal_touch_anything");
    Enter(GameMode::Chapter);
    Frames(20);
    const float shown = Widget("SidebarRight").GetPosition().x;
    // Puts the sidebar away without a slide to learn where it rests: home lies to the right of
    // shown, and the slide back runs from home to shown.
    View().HideGameControls(false);
    Frames(2);
    const float home = Widget("SidebarRight").GetPosition().x;
    ASSERT_GT(home, shown);
    View().ShowGameControls(true);
    Frames(4);
    // Four frames in, the sidebar must be strictly between both ends. Otherwise the second call
    // would not meet a running slide and the test would prove nothing.
    const float halfway = Widget("SidebarRight").GetPosition().x;
    EXPECT_LT(halfway, home);
    EXPECT_GT(halfway, shown);
    View().ShowGameControls(true);
    Frames(30);
    EXPECT_FLOAT_EQ(Widget("SidebarRight").GetPosition().x, shown)
        << "one slide, ending where the controls show";
    EXPECT_TRUE(Play().IsInteractable());
}

TEST_F(GameViewTest, DisabledControlsStayDimmedUntilEnabled)
{
    LoadFixture("goal_touch_anything");
    Enter(GameMode::Chapter);
    Frames(20);
    View().DisableGameControls(false);
    Frames(2);
    EXPECT_FLOAT_EQ(Widget("SidebarRight").GetAlpha(), 0.4f);
    EXPECT_FLOAT_EQ(Play().GetAlpha(), 0.4f);
    EXPECT_EQ(Play().GetState(), UI::Button::STATE_DISABLED);
    View().EnableGameControls(false);
    Frames(2);
    EXPECT_FLOAT_EQ(Widget("SidebarRight").GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(Play().GetAlpha(), 1.0f);
    EXPECT_EQ(Play().GetState(), UI::Button::STATE_NORMAL);
    EXPECT_TRUE(Play().IsInteractable());
}

TEST_F(GameViewTest, TheBordersExistOnlyOnALetterBoxedScreen)
{
    EXPECT_EQ(scene->FindView("BorderLeft"), nullptr);
    EXPECT_EQ(scene->FindView("BorderRight"), nullptr);

    // The fixture's scene has no bars, so a second view is set up outside it. Its direct subviews
    // are searched by name, and a bar that is missing leaves its pointer null, which the asserts
    // catch before the dereference.
    UI::GameView boxed;
    screentest::InitLetterBoxed(boxed);
    const UI::View* left = nullptr;
    const UI::View* right = nullptr;
    for (const UI::View* const view : boxed.GetSubviews())
    {
        left = view->GetViewName() == "BorderLeft" ? view : left;
        right = view->GetViewName() == "BorderRight" ? view : right;
    }
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    screentest::ExpectBarsBesideFrame(*left, *right);
}

TEST_F(GameViewTest, TheLevelNameFadesInStaysAndFadesOutInChapterAndDownloadedLevelsOnly)
{
    for (const GameMode::Enum mode : {GameMode::Chapter, GameMode::SharedLevel, GameMode::SolutionReplay})
    {
        LoadFixture("goal_touch_anything", mode == GameMode::Chapter ? 0 : -2);
        Enter(mode);
        const UI::View& name = Widget("LabelLevelName");
        // At 60 frames a second 18 frames are 0.3 s, the length of the fade-in, so the name is at
        // full alpha.
        Frames(18);
        if (mode == GameMode::SolutionReplay)
        {
            EXPECT_FALSE(name.IsVisible()) << "a replay shows no banner";
        }
        else
        {
            EXPECT_TRUE(name.IsVisible()) << mode;
            EXPECT_NEAR(name.GetAlpha(), 1.0f, 0.01f) << mode;
            // This brings the count to 18 + 150 = 168 frames, about 2.8 s. The fade-out may be
            // nearly done by then, so only visibility is asked, not alpha; the next 60 frames
            // leave ample room for it to end.
            Frames(60 * 2 + 30);
            EXPECT_TRUE(name.IsVisible()) << mode;
            Frames(60);
            EXPECT_FALSE(name.IsVisible()) << "gone after 0.3 + 2.2 + 0.3 s";
        }
        ASSERT_TRUE(UI::SceneManager::Instance()->PopScene());
        Frames(40);
    }
}

} // namespace
} // namespace screenstest
