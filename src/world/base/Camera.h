#pragma once

#include "world/base/math/Vec2.h"

#include <cstdint>

namespace zq
{

// The 2D camera of the level view: maps native screen pixels to the level's drawing space, 1024 units
// wide and 638 high at zoom 1, origin at the bottom left.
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
    // Set while a dragged item holds the corner of the level's controls.
    uint8_t corner;

    // At rest over the whole level, for a screen of the given width in native pixels.
    explicit Camera(int32_t nativeScreenWidth);
};

} // namespace zq
