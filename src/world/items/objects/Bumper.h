#pragma once

#include "world/items/GameItem.h"

#include <cstdint>

namespace zq
{

// A bumper that pushes away what hits it.
struct Bumper
{
    GameItem head;
    // 0 ready, 1 recovering.
    int32_t state;
    // Seconds.
    float cooldown;
};

} // namespace zq
