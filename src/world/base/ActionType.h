#pragma once

namespace zq
{

// What a queued action asks for. Values 0, 14 to 16 and 20 to 27 pass only between the touch
// handlers, the camera and the level-play controller.
struct ActionType
{
    enum Enum
    {
        ManipulationStarted = 1,
        ManipulationEnded = 2,
        SelectItem = 3,
        MoveItem = 4,
        RotateItem = 5,
        FlipItem = 6,
        RemoveItem = 7,
        TakeFromToolbox = 8,
        ReturnToToolbox = 9,
        RemovalAnimationEnded = 10,
        GoalComplete = 11,
        BreakItem = 12,
        PlaySound = 13,
        // The player holds, then lets go of, an item that the level fixes in place.
        FixedItemHoldStarted = 14,
        FixedItemHoldEnded = 15,
        AttachSharpObject = 17,
        PushItem = 18,
        PushInRadius = 19,
        // Start or stop the simulation at the start of the next frame.
        ToggleSimulation = 21,
        // A game button was released on the button; the handle holds its index.
        GameButtonReleased = 22,
        // The set-up changed: the frame's end takes an undo snapshot.
        UndoSnapshotNeeded = 23,
        SkipLevelCompleted = 24,
        // The level's controls make room for an item dragged into their corner, and come back when it
        // leaves or when the player taps the scene.
        HideLevelControls = 25,
        ShowLevelControls = 26,
        // The toolbox's scroll distance in pixels, in the position.
        ToolboxFling = 27
    };
};

} // namespace zq
