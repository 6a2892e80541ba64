#pragma once

#include "world/items/GameItem.h"

#include <cstdint>

namespace zq
{

// A balloon: it floats up and pops on sharp parts.
struct Balloon
{
    GameItem head;
    uint8_t popped;
    // Seconds left of the pop animation.
    float popTimer;
};

} // namespace zq
