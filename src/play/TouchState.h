#pragma once

#include "world/base/Vec2.h"

#include <cstdint>

namespace zq
{

// What the finger that drags an item asks of it.
struct TouchState
{
    // Which body of the object was picked, for instance a rope end.
    int32_t bodyIndex;
    // World position the dragged body must follow.
    Vec2 target;
    // World distance of the last drag step; ropes move only when it is not zero.
    Vec2 dragVelocity;
    // Angle the object must take.
    float targetAngle;
    // Where the dragged rope end was.
    Vec2 ropeEnd;
    // The slingshot whose pouch holds the item, -1 none.
    int32_t slingshotIndex;

    TouchState();
};

} // namespace zq
