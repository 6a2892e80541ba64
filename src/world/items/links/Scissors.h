#pragma once

#include "world/items/GameItem.h"

#include <cstdint>

namespace zq
{

// Scissors that cut the first rope between their blades.
struct Scissors
{
    GameItem head;
    // 0 open and armed, 1 closing, 2 closed.
    int32_t state;
    // Half the angle between the blades, radians.
    float opening;
    // -1 none, else 0 to 4.
    int32_t shineFrame;
    // Seconds until the next animation event.
    float timer;
    uint8_t glintActive;
    float glintAngle;
    float glintScale;
    // +1 growing, -1 shrinking.
    float glintDirection;
};

} // namespace zq
