#pragma once

#include "world/items/GameItem.h"

#include <cstdint>

class b2Joint;

namespace zq
{

// A skateboard on two wheels.
struct Skateboard
{
    GameItem head;
    // The rolling sound's clip, -1 none.
    int32_t loopSound;
    b2Joint* rearWheelJoint;
    b2Joint* frontWheelJoint;
};

} // namespace zq
