#pragma once

#include "world/base/math/Vec2.h"
#include "world/records/TouchMode.h"

#include <cstdint>

namespace zq
{

// What the set-up touch handler has decided about the fingers on the level, and what the dragged or
// turned item must follow. Slots are those of the touch store; world positions are metres.
struct TouchState
{
    TouchMode::Enum mode;
    // The finger that owns the state; -1 none.
    int32_t primarySlot;
    int32_t secondSlot;
    // The finger that turns the item in the two-finger modes.
    int32_t rotationSlot;
    // Seconds left before a press counts as a hold; the controller counts it down.
    float holdTimer;
    int32_t fixedItemHoldCount;
    // Physics object being handled; -1 none.
    int32_t object;
    // Which body of the object was picked, for instance a rope end.
    int32_t bodyIndex;
    // The picked body when the drag began.
    Vec2 objectStart;
    // World position the dragged body must follow.
    Vec2 target;
    // World distance of the last drag step; ropes move only when it is not zero.
    Vec2 dragVelocity;
    float startAngle;
    // Angle the object must take.
    float targetAngle;
    float rotationDelta;
    // Camera-space position of the turning finger when the turn began.
    Vec2 rotationTouch;
    // Where the dragged rope end was.
    Vec2 ropeEnd;
    // The pick's slingshot whose pouch lay under the finger, -1 none.
    int32_t slingshotIndex;
    // Toolbox modes: the finger's last pixel position. Dragging: a snapshot of the target.
    Vec2 lastPosition;
    // Wall-clock time of that snapshot, seconds.
    double lastMoveTime;
    // Touch slot held by a game button; -1 none.
    int32_t buttonSlot;
    // The object whose rotation ring and flip handle are shown; -1 none.
    int32_t selectedObject;
    // The simulation handler: 0 none, 1 a game button holds the touch, 2 speed drag.
    int32_t simulationMode;
    int32_t simulationSlot;
    // The touchable part of the pick, whose permissions say whether a tap or drop selects the item.
    int32_t pickedPart;

    // Idle: no fingers, no object, nothing selected.
    TouchState();

    // Back to idle: no fingers and no object; the selection and the rest stay.
    void Reset();
};

} // namespace zq
