#pragma once

#include "world/base/math/Vec2.h"

#include <cstdint>

namespace zq
{

// A marker that shows one of the level's goals, drawn stroke by stroke.
struct GoalMarker
{
    uint8_t visible;
    // World metres.
    Vec2 position;
    // Seconds into the current stroke.
    float strokeTimer;
    // Radians.
    float angle;
    // -1 before the first stroke, up to 4.
    int32_t frame;
    // Which picture the renderer draws, 1 to 8; 0 draws nothing.
    int32_t kind;
};

} // namespace zq
