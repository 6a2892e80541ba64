/*
 * Brings the real in-game scene to a steady state, turns its widgets' drawn frames into screen
 * rectangles and compares those. EnterLevel, and ShowResults on top of it, must run before a frame
 * is measured, since they load the level and wait for the movements to end. One group of tests
 * checks relations that must hold at eight screen sizes: on the screen, inside a parent, apart
 * from each other. A second group checks exact positions at the two 4:3 sizes, scaled from a 1024
 * x 768 table.
 */
#include "src/screens/GameSceneFixture.h"

#include "play/GameScreenController.h"
#include "screens/game/LevelCompletedView.h"
#include "world/records/Toolbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace screenstest
{
namespace
{

struct ScreenSize
{
    int width;
    int height;
};

// Gives a test a suffix such as 480x320. GoogleTest accepts only letters, digits and underscores
// here and needs each name in a suite to be unique, so two equal sizes in one list would clash.
std::string SizeName(const testing::TestParamInfo<ScreenSize>& info)
{
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

// A widget's drawn frame on the screen.
struct Box
{
    std::string name;
    float left;
    float top;
    float right;
    float bottom;
};

// Puts the edges into failure messages, for example "ButtonPause (2, 2) - (98, 98)".
std::ostream& operator<<(std::ostream& out, const Box& box)
{
    return out << box.name << " (" << box.left << ", " << box.top << ") - (" << box.right << ", "
               << box.bottom << ")";
}

// The scale is applied to the size alone, as the global position is already in screen pixels. A
// view 200 wide at scale 0.5 and x 10 gives a box from 10 to 110.
Box BoxOf(const std::string& name, const UI::View& view)
{
    const UIPoint at = view.GetGlobalPosition();
    const UISize size = view.GetSize();
    return {name, at.x, at.y, at.x + size.width * view.GetScale(), at.y + size.height * view.GetScale()};
}

// Positions from percentages of the screen may fall short of the pixel that drawing rounds them up to.
const float Rounding = 0.01f;

// Boxes that merely touch do not overlap: with a ending at 100 and b starting there, 100.01 < 100
// is false. An overlap of up to Rounding is forgiven as well.
bool Overlap(const Box& a, const Box& b)
{
    return a.left + Rounding < b.right && b.left + Rounding < a.right && a.top + Rounding < b.bottom &&
           b.top + Rounding < a.bottom;
}

bool Inside(const Box& inner, const Box& outer)
{
    return inner.left >= outer.left - Rounding && inner.top >= outer.top - Rounding &&
           inner.right <= outer.right + Rounding && inner.bottom <= outer.bottom + Rounding;
}

// A row of text without the font's leading above and below its letters, which its frame holds.
Box Letters(const Box& label)
{
    // A tenth of the height goes at the top and at the bottom: a label from 100 to 140 keeps 104
    // to 136. The sides stay as they are, so only vertical neighbours gain room.
    const float leading = 0.1f * (label.bottom - label.top);
    return {label.name + "'s letters", label.left, label.top + leading, label.right, label.bottom - leading};
}

// The in-game screen at one of the screen sizes the game is made for, with that size's asset profile.
class GameSceneLayout : public GameSceneFixture, public testing::WithParamInterface<ScreenSize>
{
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam can already be
    // read here to size the screen for the base class.
    GameSceneLayout() : GameSceneFixture(GetParam().width, GetParam().height) {}

    Box Screen() const
    {
        return {"screen", 0.0f, 0.0f, static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
    }
    Box Of(const std::string& name) { return BoxOf(name, Widget(name)); }
    // Searches below one root instead of the whole scene, because names repeat: the pause menu and
    // the results both have a ButtonMenu.
    Box In(UI::View& root, const std::string& name)
    {
        UI::View* const view = UI::FindViewByName(&root, name.c_str());
        EXPECT_NE(view, nullptr) << name;
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. The test
        // therefore runs on after a missing view, and the empty box keeps it from dereferencing
        // null.
        return view ? BoxOf(name, *view) : Box{name, 0.0f, 0.0f, 0.0f, 0.0f};
    }
    // The toolbox's button, which the level draws (y upwards) about its centre.
    Box Toolbox() const
    {
        const zq::Toolbox& toolbox = play.state->world.toolbox;
        const float halfWidth = zq::ToolboxSpriteSizes::ButtonWidth / 2.0f;
        const float halfHeight = zq::ToolboxSpriteSizes::ButtonHeight / 2.0f;
        // Turns the height above the bottom edge into a distance from the top, as the widgets use:
        // positionY 40 on a screen 320 high becomes 280.
        const float y = static_cast<float>(screenHeight) - toolbox.positionY;
        return {"toolbox", toolbox.positionX - halfWidth, y - halfHeight, toolbox.positionX + halfWidth,
                y + halfHeight};
    }
    // A level of the first chapter set up, its banner shown and the toolbox slid in.
    void EnterLevel()
    {
        LoadFixture("goal_touch_anything");
        Enter(GameMode::Chapter);
        // A failed ASSERT leaves only this helper, not the test that called it, so later failures
        // in the same test may follow from this one.
        ASSERT_TRUE(RunUntil(zq::GameScreenState::SetUp));
        Frames(40);
        ASSERT_TRUE(Widget("LabelLevelName").IsVisible());
        // With a width of zero Toolbox() would return a box without area, and the layout checks
        // would say nothing about the drawn button.
        ASSERT_GT(zq::ToolboxSpriteSizes::ButtonWidth, 0.0f) << "the level's pages size the toolbox";
    }

    // The level's results with three stars and a better result, shown until they stand still.
    UI::LevelCompletedView& ShowResults()
    {
        EnterLevel();
        // The stars and the improved flag are set before Show, so that the results appear with
        // them in place.
        play.state->goalState.starsCollected = 3;
        UI::LevelCompletedView& results = scene->GetLevelCompletedView();
        results.SetLevelImproved(true);
        results.Show(true);
        Frames(240);
        return results;
    }

    static void ExpectApart(const std::vector<Box>& boxes)
    {
        for (size_t i = 0; i < boxes.size(); ++i)
        {
            // Starting at i + 1 compares each pair once and no box with itself: five boxes make
            // ten comparisons.
            for (size_t j = i + 1; j < boxes.size(); ++j)
            {
                EXPECT_FALSE(Overlap(boxes[i], boxes[j])) << boxes[i] << " covers " << boxes[j];
            }
        }
    }
    void ExpectOnScreen(const std::vector<Box>& boxes) const
    {
        for (const Box& box : boxes)
        {
            // A plain EXPECT in the loop lets one run report each box that fails, not just the
            // first.
            EXPECT_TRUE(Inside(box, Screen())) << box << " leaves the screen";
        }
    }
    static void ExpectInside(const std::vector<Box>& boxes, const Box& outer)
    {
        for (const Box& box : boxes)
        {
            EXPECT_TRUE(Inside(box, outer)) << box << " is not on " << outer;
        }
    }
};

TEST_P(GameSceneLayout, TheLevelsControlsLieOnTheScreenApartFromEachOther)
{
    EnterLevel();
    const Box area = Of("SidebarButtonArea");
    // The closed sidebar sticks out to the left: at 1024 x 768 its button area runs from -200 to
    // 100. Clipping at 0 leaves the part the player sees, which can then be held to the screen's
    // bounds.
    const Box shownArea = {"the shown part of the sidebar", std::max(area.left, 0.0f), area.top, area.right,
                           area.bottom};
    const Box pause = Of("ButtonPause");
    const Box number = Of("LabelLevelNumber");
    const Box panel = Of("SidebarRight");
    const Box play = Of("ButtonPlay");
    const Box name = Of("LabelLevelName");
    // The level's description, wrapped to its most rows, below the name.
    const Box description = Of("LabelLevelDescription");
    const Box toolbox = Toolbox();
    // An area wholly off the screen would clip to a right edge left of its left edge, and Inside
    // would still accept that, so the width is checked on its own.
    EXPECT_GT(shownArea.right, shownArea.left);
    ExpectOnScreen({shownArea, pause, number, panel, play, name, description, toolbox});
    ExpectInside({pause, number}, shownArea);
    ExpectInside({play}, panel);
    // The number sits close under the pause button, so its letters are compared and not its whole
    // frame, whose leading may reach under the button.
    ExpectApart({pause, Letters(number)});
    // Only the outer boxes are compared. The buttons and the number lie on one of them by design
    // and would be reported as covering it.
    ExpectApart({shownArea, panel, name, description, toolbox});
    EXPECT_TRUE(Widget("ButtonPlay").IsInteractable());
}

TEST_P(GameSceneLayout, TheOpenPauseMenusButtonsLieOnTheSidebarApartFromEachOther)
{
    EnterLevel();
    Press("ButtonPause");
    // The frames below are valid only for the fully open menu; during the slide the sidebar would
    // be somewhere in between.
    ASSERT_EQ(View().GetPauseMenuState(), UI::GameView::PAUSE_MENU_OPEN);
    const Box area = Of("SidebarButtonArea");
    const Box sidebar = Of("SidebarBackground");
    // Open, the area starts exactly at the screen's edge, so unlike the closed one it needs no
    // clipping before the checks.
    EXPECT_FLOAT_EQ(area.left, 0.0f);
    EXPECT_FLOAT_EQ(sidebar.top, area.bottom) << "the background joins the button area";
    EXPECT_FLOAT_EQ(sidebar.bottom, static_cast<float>(screenHeight));
    const Box pause = Of("ButtonPause");
    const Box number = Of("LabelLevelNumber");
    const Box menu = Of("ButtonMenu");
    const Box restart = Of("ButtonRestart");
    const Box audio = Of("ButtonAudio");
    ExpectOnScreen({area, sidebar, pause, number, menu, restart, audio});
    ExpectInside({pause, number}, area);
    ExpectInside({menu, restart, audio}, sidebar);
    ExpectApart({pause, Letters(number)});
    ExpectApart({menu, restart, audio});
}

TEST_P(GameSceneLayout, TheResultsStarsBadgeAndButtonsLieOnTheScreenApartFromEachOther)
{
    UI::LevelCompletedView& results = ShowResults();
    // Boxes taken during the flight would hold passing positions.
    ASSERT_FALSE(results.IsFlightRunning());
    // A hidden view still has a frame, so the geometry checks alone would pass for a button or
    // star that is never drawn.
    for (const char* const shown : {"ButtonMenu", "ButtonForward", "Three", "ImageBestResult"})
    {
        ASSERT_TRUE(UI::FindViewByName(&results, shown)->IsVisible()) << shown;
    }
    const Box panel = In(results, "PanelBackground");
    const Box band = In(results, "ImageBackgroundBottom");
    const Box picture = In(results, "ImageResultVemo2");
    const Box badge = In(results, "ImageBestResult");
    const std::vector<Box> stars = {In(results, "One"), In(results, "Two"), In(results, "Three")};
    const std::vector<Box> buttons = {In(results, "ButtonMenu"), In(results, "ButtonRetry"),
                                      In(results, "ButtonForward")};
    ExpectOnScreen({panel, band, picture, badge});
    ExpectOnScreen(stars);
    ExpectInside(buttons, band);
    ExpectApart(stars);
    for (const Box& star : stars)
    {
        // Only the width matters here, so the vertical edges of both boxes are set to 0, which
        // makes that half of Inside hold trivially.
        EXPECT_TRUE(
            Inside({"", star.left, 0.0f, star.right, 0.0f}, {"", panel.left, 0.0f, panel.right, 0.0f}))
            << star << " leaves the panel's width";
        EXPECT_FALSE(Overlap(star, badge)) << star;
        // Touching the band is allowed. At 1024 x 768 the outer stars end at 395 + 110 = 505,
        // above the band's top at 540.
        EXPECT_LE(star.bottom, band.top + Rounding) << star << " reaches the buttons' band";
    }
    // At 1024 x 768 the picture runs from 312 to 712, whose middle is 512, half the screen's
    // width.
    EXPECT_NEAR((picture.left + picture.right) / 2.0f, screenWidth / 2.0f, 1.0f)
        << "the column stands centred";
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, GameSceneLayout,
                         testing::Values(ScreenSize{480, 320}, ScreenSize{800, 480}, ScreenSize{960, 640},
                                         ScreenSize{1024, 768}, ScreenSize{1136, 640}, ScreenSize{1280, 720},
                                         ScreenSize{1920, 1080}, ScreenSize{2048, 1536}),
                         SizeName);

// At 1024 x 768 the widgets stand where the screen was drawn for, and at 2048 x 1536 at exactly twice that.
using GameSceneDesign = GameSceneLayout;

// One row of expected geometry in 1024 x 768 pixels, measured from the top left. It holds a size
// where Box holds the right and bottom edges.
struct DesignFrame
{
    const char* name;
    float x;
    float y;
    float width;
    float height;
};

void ExpectDesign(const std::vector<Box>& boxes, const std::vector<DesignFrame>& design, float scale)
{
    // The rows are matched by index, so unequal lengths must stop the function before design[i]
    // reads past the end.
    ASSERT_EQ(boxes.size(), design.size());
    for (size_t i = 0; i < boxes.size(); ++i)
    {
        const DesignFrame& d = design[i];
        EXPECT_NEAR(boxes[i].left, scale * d.x, Rounding) << boxes[i];
        EXPECT_NEAR(boxes[i].top, scale * d.y, Rounding) << boxes[i];
        // Sizes are compared apart from positions, so a failure tells a moved widget from a
        // stretched one. A width of 120 must measure 240 at scale 2.
        EXPECT_NEAR(boxes[i].right - boxes[i].left, scale * d.width, Rounding) << boxes[i];
        EXPECT_NEAR(boxes[i].bottom - boxes[i].top, scale * d.height, Rounding) << boxes[i];
    }
}

TEST_P(GameSceneDesign, TheWidgetsStandOnTheDesignsPixelsTimesTheScreensScale)
{
    // The width alone gives the scale, 1 or 2, which also holds for the heights because both sizes
    // are 4:3.
    const float scale = static_cast<float>(screenWidth) / 1024.0f;
    EnterLevel();
    const std::vector<DesignFrame> level = {{"SidebarButtonArea", -200, 0, 300, 140},
                                            {"ButtonPause", 2, 2, 96, 96},
                                            {"SidebarRight", 904, 200, 120, 240},
                                            {"ButtonPlay", 904, 260, 120, 120},
                                            {"LabelLevelName", 192, 24, 640, 64}};
    std::vector<Box> boxes;
    for (const DesignFrame& d : level)
    {
        boxes.push_back(Of(d.name));
    }
    ExpectDesign(boxes, level, scale);
    const Box number = Of("LabelLevelNumber");
    // Only the label's centre is fixed, to within a pixel. Its x of 50 is the middle of the
    // visible part of the closed button area, 0 to 100.
    EXPECT_NEAR((number.left + number.right) / 2.0f, scale * 50.0f, 1.0f);
    EXPECT_NEAR((number.top + number.bottom) / 2.0f, scale * 118.0f, 1.0f);

    Press("ButtonPause");
    // The open sidebar moves the pause button right by 200, from 2 to 202. The background spans
    // 140 + 628 = 768, down to the bottom edge, and the menu's buttons follow each other 120
    // apart.
    const std::vector<DesignFrame> menu = {{"SidebarBackground", 0, 140, 200, 628},
                                           {"ButtonPause", 202, 2, 96, 96},
                                           {"ButtonMenu", 52, 172, 96, 96},
                                           {"ButtonRestart", 52, 292, 96, 96},
                                           {"ButtonAudio", 52, 412, 96, 96}};
    // Without this the first five boxes would stay in front, and the count of ten would fail
    // against five rows.
    boxes.clear();
    for (const DesignFrame& d : menu)
    {
        boxes.push_back(Of(d.name));
    }
    ExpectDesign(boxes, menu, scale);
}

TEST_P(GameSceneDesign, TheResultsStandOnTheDesignsPixelsTimesTheScreensScale)
{
    const float scale = static_cast<float>(screenWidth) / 1024.0f;
    UI::LevelCompletedView& results = ShowResults();
    // The rows encode the design's symmetry about x 512: the middle star stands 25 higher than its
    // neighbours, and the picture is 20 wider than the panel on either side.
    const std::vector<DesignFrame> design = {{"PanelResult", 332, 0, 360, 768},
                                             {"PanelBackground", 332, 230, 360, 470},
                                             {"ImageBackgroundBottom", 332, 540, 360, 160},
                                             {"ImageResultVemo2", 312, 0, 400, 400},
                                             {"ButtonMenu", 344, 552, 96, 96},
                                             {"ButtonRetry", 464, 552, 96, 96},
                                             {"ButtonForward", 584, 552, 96, 96},
                                             {"One", 337, 395, 110, 110},
                                             {"Two", 457, 370, 110, 110},
                                             {"Three", 577, 395, 110, 110},
                                             {"ImageBestResult", 510, 280, 180, 80}};
    std::vector<Box> boxes;
    for (const DesignFrame& d : design)
    {
        boxes.push_back(In(results, d.name));
    }
    ExpectDesign(boxes, design, scale);
}

// Other aspect ratios are left out because a single factor could not map this table onto both
// their width and their height.
INSTANTIATE_TEST_SUITE_P(FourByThree, GameSceneDesign,
                         testing::Values(ScreenSize{1024, 768}, ScreenSize{2048, 1536}), SizeName);

} // namespace
} // namespace screenstest
