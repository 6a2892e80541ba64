/*
 * Brings the in-game scene to its results and steps frames through what follows. ShowResults loads
 * a level and hands over to EnterAndShow, which waits for the set-up before it writes the stars
 * and shows the view. From there RunFlight and FramesUntilButtons advance frame by frame under a
 * limit, so a stuck animation cannot hang a test.
 */
#include "ResultsFixture.h"

#include "play/GameScreenController.h"
#include "play/resources/SoundSystemUtils.h"

namespace screenstest
{

// Searches depth first, the root included; with duplicate names the first in subview order wins.
UI::View* FindIn(UI::View& root, const std::string& name)
{
    if (root.GetViewName() == name.c_str())
    {
        return &root;
    }
    for (UI::View* child : root.GetSubviews())
    {
        if (UI::View* const found = FindIn(*child, name))
        {
            return found;
        }
    }
    return nullptr;
}

UI::View& ResultsFixture::Widget(const std::string& name)
{
    UI::View* const view = FindIn(Results(), name);
    EXPECT_NE(view, nullptr) << name;
    // The fallback keeps the reference valid, so a missing name fails the test without ending it.
    return view ? *view : Results();
}

UIPoint ResultsFixture::CentreOf(const std::string& name)
{
    const UI::View& view = Widget(name);
    const UIPoint at = view.GetGlobalPosition();
    return {at.x + view.GetSize().width / 2.0f, at.y + view.GetSize().height / 2.0f};
}

void ResultsFixture::Press(const std::string& name)
{
    Tap(CentreOf(name));
    Frames(30);
}

void ResultsFixture::ShowResults(int stars, bool improved, int location)
{
    LoadFixture("goal_touch_anything", location);
    EnterAndShow(location >= 0 ? GameMode::Chapter : GameMode::SharedLevel, stars, improved);
}

void ResultsFixture::EnterAndShow(GameMode::Enum mode, int stars, bool improved)
{
    Enter(mode);
    ASSERT_TRUE(RunUntil(zq::GameScreenState::SetUp));
    play.state->goalState.starsCollected = stars;
    // Drops the sounds requested during the entrance, so the counts start with the result.
    zq::SoundSystemUtils::ResetRequestCounts();
    Results().SetLevelImproved(improved);
    Results().Show(true);
}

int ResultsFixture::RunFlight()
{
    int frames = 0;
    while (Results().IsFlightRunning() && frames < 200)
    {
        Frame(FrameTime);
        ++frames;
    }
    // A return of 200 can mean that the limit ended the loop and not the flight.
    return frames;
}

int ResultsFixture::FramesUntilButtons(const std::string& menu)
{
    for (int frames = 0; frames < 180; ++frames)
    {
        if (Widget(menu).IsVisible())
        {
            // 0 when the menu is already visible, since the check comes before the first frame.
            return frames;
        }
        Frame(FrameTime);
    }
    return -1;
}

void ResultsFixture::CompleteChapter(int stars)
{
    zq::LocationState& levels = play.state->locationState;
    for (int i = 0; i < play.state->location.levelCount; ++i)
    {
        // The status carries the stars: three stars are stored as Completed + 3.
        levels.levels[i].status = zq::LocationState::Completed + stars;
    }
}

} // namespace screenstest
