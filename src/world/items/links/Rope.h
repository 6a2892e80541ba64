#pragma once

#include "world/base/math/Vec2.h"
#include "world/items/GameItem.h"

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
