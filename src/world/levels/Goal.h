#pragma once

#include "world/base/Handle.h"

#include <cstdint>

namespace zq
{

// What the current level asks for: the goal type with its items and thresholds.
struct Goal
{
    static constexpr int MaxItems = 9;

    // Goals 1 and 2 are reached by contacts.
    static constexpr int32_t TypeTouchAnything = 1;
    static constexpr int32_t TypeTouchItem = 2;

    int32_t type;
    int32_t itemCount;
    Handle items[MaxItems];
    Handle secondItems[MaxItems];
    int32_t timeLimit;
    // Metres: the target's y and x.
    float height;
    float width;
    // Degrees.
    float angle;
    uint8_t negated;
};

} // namespace zq
