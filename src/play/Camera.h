#pragma once

#include "world/base/Vec2.h"

#include <cstdint>

namespace zq
{

// The 2D camera of the level view: maps native screen pixels to the level's drawing space, 1024 units
// wide and 638 high at zoom 1.
struct Camera
{
    int32_t nativeScreenWidth;
    int32_t reserved;
    // Camera space.
    Vec2 center;
    // 1 shows the whole level.
    float zoom;
    // Seconds a dragged item has rested near the screen's edge.
    float edgeTimer;
    uint8_t corner;

    // At rest over the whole level, for the current native screen width.
    Camera();
};

} // namespace zq
