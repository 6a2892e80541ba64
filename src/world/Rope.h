#pragma once

#include "world/GameItem.h"
#include "world/Vec2.h"

class b2Joint;

namespace zq
{

// A rope between two tie points.
struct Rope
{
    GameItem head;
    // End B minus end A, metres.
    Vec2 endOffset;
    // One-sided joint between the two tied objects, or null.
    b2Joint* maxLengthJoint;
};

} // namespace zq
