#pragma once

#include "world/items/GameItem.h"

#include <cstdint>

class b2Joint;

namespace zq
{

// A seesaw: a plank on a hinge.
struct Seesaw
{
    GameItem head;
    // +1, -1, or 0 at start.
    int32_t lastSwingDirection;
    // The plank's revolute joint.
    b2Joint* joint;
};

} // namespace zq
