#pragma once

#include "world/items/GameItem.h"

#include <cstdint>

namespace zq
{

// A dart that sticks into what its tip hits.
struct Dart
{
    GameItem head;
    uint8_t wiggling;
    // Set once the dart has stabbed something.
    uint8_t stuck;
    // Radians.
    float wigglePhase;
    float wiggleAmount;
    // +1 or -1.
    float wiggleDirection;
    // Seconds.
    float wiggleTimer;
};

} // namespace zq
