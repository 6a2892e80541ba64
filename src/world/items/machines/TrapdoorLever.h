#pragma once

#include "world/base/Handle.h"
#include "world/items/GameItem.h"

#include <cstdint>

class b2Joint;

namespace zq
{

// The lever that unlocks a trapdoor.
struct TrapdoorLever
{
    GameItem head;
    // The linked trapdoor.
    Handle trapdoor;
    // The trapdoor has been unlocked.
    uint8_t thrown;
    // The lever sound has played.
    uint8_t clicked;
    // The handle's revolute joint.
    b2Joint* joint;
};

} // namespace zq
