#pragma once

namespace zq
{

// The states of the set-up touch handler.
struct TouchMode
{
    enum Enum
    {
        Idle = 0,
        // A finger is down on the scene, nothing decided yet.
        Pressed = 1,
        DraggingItem = 2,
        TwoFingerRotation = 3,
        DraggingAndRotating = 4,
        RotatingWithRing = 5,
        FlipHandlePressed = 6,
        TakingFromToolbox = 7,
        // An item goes back to the toolbox or to its last valid place; touches are ignored.
        ItemGoingBack = 8,
        HoldingFixedItem = 9,
        CameraZoom = 10,
        CameraPan = 11,
        GameButtonHeld = 12,
        ToolboxTouched = 13,
        ToolboxButtonPressed = 14,
        ScrollingToolbox = 15
    };
};

} // namespace zq
