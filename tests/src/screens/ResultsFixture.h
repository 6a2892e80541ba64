#pragma once

#include "GameSceneFixture.h"

#include <string>

namespace screenstest
{

// The in-game scene with its results: widgets looked up inside the results (the pause menu has a menu
// button too), a result shown once its level has been set up, and frames of 1/60 s through the flight
// and the stars.
class ResultsFixture : public GameSceneFixture
{
protected:
    static constexpr float FrameTime = 1.0f / 60.0f;

    UI::LevelCompletedView& Results() { return scene->GetLevelCompletedView(); }
    UI::View& Widget(const std::string& name);
    UIPoint CentreOf(const std::string& name);
    // A tap on the results' widget, then frames until its press has been handled.
    void Press(const std::string& name);
    // A fixture level of the first chapter, or a shared level for a negative location, with its result.
    void ShowResults(int stars, bool improved, int location = 0);
    // Once the level has been set up, which resets its goal, the result with the stars.
    void EnterAndShow(GameMode::Enum mode, int stars, bool improved);
    // Frames until the flight has ended and the panel is shown; the frames it took.
    int RunFlight();
    // Frames until the menu button shows; -1 when it does not within 3 s.
    int FramesUntilButtons(const std::string& menu = "ButtonMenu");
    // Every level of the loaded chapter completed with the stars.
    void CompleteChapter(int stars);
};

// The view of that name in the subtree, or null.
UI::View* FindIn(UI::View& root, const std::string& name);

} // namespace screenstest
