#pragma once

namespace zq
{

// What a queued action asks for. Values 0, 14 to 16 and 20 to 27 pass only between the touch
// handlers, the camera and the level-play controller, which names them.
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
        AttachSharpObject = 17,
        PushItem = 18,
        PushInRadius = 19
    };
};

} // namespace zq
