#pragma once

#include "world/base/Handle.h"
#include "world/base/math/Vec2.h"
#include "world/items/GameItem.h"

#include <cstdint>

namespace zq
{

// A slingshot that fires what lies in its pouch.
struct Slingshot
{
    GameItem head;
    // Set when the slingshot fires.
    uint8_t launched;
    // Relative to the item before rotation, x times mirrorX, metres.
    Vec2 pouch;
    // M/s in the same frame.
    Vec2 pouchVelocity;
    // Seconds since the last stretch or release sound.
    float soundTimer;
    // The item fired, 0 none.
    Handle projectile;
};

} // namespace zq
