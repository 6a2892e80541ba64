/*
 * Holds the scripted walks through the game's screens as plain data, which RoadDriver plays one
 * step at a time. The small builders fill in a RoadStep for a picture, touch or back press, and
 * Roads strings them into named roads, each with the profile it starts from. A step carries no
 * delay: the driver waits until the named scene is active and the named view has rested on the
 * screen, then acts and moves on. Order therefore matters, since each step must leave the game
 * where the next one can be met.
 */
#include "ScreenRoad.h"

namespace atlas
{

namespace
{

// The label becomes part of the file name, after a number the driver counts up: with a first
// number of 0, the third picture taken gets the prefix "03-".
RoadStep picture(const char* scene, const char* view, const char* label)
{
    return {RoadStep::Picture, scene, view, label};
}

// The point is given as fractions of the view's size, so it holds at any screen size: a view at x
// = 100 and 80 wide is touched at 140 with the default 0.5.
RoadStep tap(const char* scene, const char* view, float across = 0.5f, float down = 0.5f)
{
    return {RoadStep::Tap, scene, view, "", across, down};
}

// The distance is a fraction of the screen's width, negative to the left. On a screen 1000 wide,
// -0.4 moves the finger 400 to the left, in 20 frames of 20 each.
RoadStep swipe(const char* scene, const char* view, float distance)
{
    RoadStep step{RoadStep::Swipe, scene, view, ""};
    step.distance = distance;
    return step;
}

RoadStep tapToolbox(const char* scene)
{
    // With no view name the driver watches the scene's root view for rest, and takes the touch
    // point from the toolbox position instead of from a view.
    RoadStep step{RoadStep::Tap, scene, "", ""};
    step.from = RoadStep::Toolbox;
    return step;
}

// A piece dragged from a point of the field, in metres, into the toolbox.
RoadStep dragToToolbox(const char* scene, float x, float y)
{
    RoadStep step{RoadStep::Swipe, scene, "", ""};
    step.from = RoadStep::Field;
    // A named end point replaces the one the driver works out from the distance and drop, so
    // neither is set here.
    step.to = RoadStep::Toolbox;
    step.fieldX = x;
    step.fieldY = y;
    return step;
}

// The view is only waited for, as the key press has no position. Left empty, the scene's root view
// has to rest instead.
RoadStep back(const char* scene, const char* view = "")
{
    return {RoadStep::Back, scene, view, ""};
}

} // namespace

const std::vector<Road>& Roads()
{
    // Built once, at the first call. Scene and view names must match the running game exactly, or
    // the step waits until the driver's timeout, which starts afresh with each step. A path such
    // as "PanelResult/ButtonMenu" picks the button inside that panel where several share a name.
    // Two pictures in a row are no repetition: "level-results" waits for the result panel that
    // ends the run shown in "level-running". The chapter swipes go one button at a time because
    // each must find its own button on the screen.
    static const std::vector<Road> roads = {
        {"new player",
         Road::NewPlayer,
         {
             picture("MainMenuScene", "ButtonPlay", "main-menu"),
             back("MainMenuScene", "ButtonPlay"),
             picture("MainMenuScene", "ExitDialog", "exit-dialog"),
             tap("MainMenuScene", "CancelButton"),
             tap("MainMenuScene", "SettingsSlider"),
             picture("MainMenuScene", "ButtonCredits", "main-menu-settings"),
             tap("MainMenuScene", "ButtonCredits"),
             picture("CreditsScene", "ButtonBack", "credits"),
             tap("CreditsScene", "ButtonBack"),
             tap("MainMenuScene", "ButtonPlay"),
             picture("ComicScene", "ButtonNext", "comic"),
             tap("ComicScene", "ButtonNext"),
             picture("GameScene", "ButtonPlay", "level-setup"),
             tap("GameScene", "SidebarButtonArea/ButtonPause"),
             picture("GameScene", "SidebarBackground/ButtonMenu", "level-paused"),
             tap("GameScene", "SidebarButtonArea/ButtonPause"),
             tap("GameScene", "ButtonPlay"),
             picture("GameScene", "ButtonPlay", "level-running"),
             picture("GameScene", "PanelResult/ButtonMenu", "level-results"),
             tap("GameScene", "PanelResult/ButtonMenu"),
             picture("LevelSelectionScene", "ButtonBack", "levels"),
             tap("LevelSelectionScene", "ButtonBack"),
             picture("ChapterSelectionScene", "ButtonBack", "chapters"),
             swipe("ChapterSelectionScene", "Button_0", -0.4f),
             picture("ChapterSelectionScene", "Button_1", "chapters-locked"),
         }},
        {"first chapter nearly done",
         Road::FirstChapterNearlyDone,
         {
             tap("MainMenuScene", "ButtonPlay"),
             tap("GameScene", "ButtonPlay"),
             tap("GameScene", "PanelResult/ButtonMenu"),
             picture("ChapterCompleteScene", "ButtonNext", "chapter-complete"),
             tap("ChapterCompleteScene", "ButtonNext"),
             picture("ChapterComplete3StarsScene", "ButtonNext", "chapter-all-stars"),
             tap("ChapterComplete3StarsScene", "ButtonNext"),
             picture("ComicScene", "ButtonNext", "closing-comic"),
             tap("ComicScene", "ButtonNext"),
             picture("ChapterSelectionScene", "Button_0", "chapters-done"),
             swipe("ChapterSelectionScene", "Button_0", -0.4f),
             swipe("ChapterSelectionScene", "Button_1", -0.4f),
             swipe("ChapterSelectionScene", "Button_2", -0.4f),
             swipe("ChapterSelectionScene", "Button_3", -0.4f),
             picture("ChapterSelectionScene", "Button_4", "chapters-featured"),
             tap("ChapterSelectionScene", "Button_4"),
             // Once the pack has come in from the server.
             picture("FeaturedLevelsScene", "Button_0", "featured"),
             tap("FeaturedLevelsScene", "ButtonBack"),
             swipe("ChapterSelectionScene", "Button_4", -0.4f),
             tap("ChapterSelectionScene", "Button_5"),
             picture("RivuzErIrororurazurScene", "ButtonBack", "downloaded"),
             tap("RivuzErIrororurazurScene", "ButtonBack"),
             swipe("ChapterSelectionScene", "Button_5", -0.4f),
             tap("ChapterSelectionScene", "Button_6"),
             picture("MyContraptionsScene", "LegalTextDialog/ConfirmButton", "own-levels-notice"),
             tap("MyContraptionsScene", "LegalTextDialog/ConfirmButton"),
             picture("MyContraptionsScene", "ButtonAdd", "own-levels"),
             tap("MyContraptionsScene", "Button_0"),
             picture("SandboxScene", "ButtonPlay", "editor"),
             tapToolbox("SandboxScene"),
             picture("SandboxScene", "ButtonPlay", "editor-toolbox-closed"),
             tapToolbox("SandboxScene"),
             tap("SandboxScene", "ButtonReady"),
             picture("SandboxScene", "ButtonReady", "editor-puzzle"),
             // The level's ramp into the toolbox: the piece the player must place.
             dragToToolbox("SandboxScene", 0.75f, 1.6f),
             tap("SandboxScene", "ButtonReady"),
             picture("SandboxScene", "Notepad", "sharing"),
             tap("SandboxScene", "Notepad/ButtonShareByWeb"),
             picture("SandboxScene", "UploadCompleted/ConfirmButton", "shared-notice"),
         }},
    };
    // The reference stays valid until the program ends, because the vector is static.
    return roads;
}

} // namespace atlas
