#pragma once

#include "world/base/math/Vec2.h"

#include <cstdint>

namespace zq
{

// A picture that the tutorial hand carries over the level, drawn by the world renderer.
struct HandSlot
{
    // Kinds.
    static constexpr int32_t KindOverlay = 0;
    static constexpr int32_t KindNothing = 1;
    static constexpr int32_t KindShelf = 2;
    static constexpr int32_t KindBook = 3;

    bool active;
    // The overlay texture that a slot of KindOverlay shows; -1 none.
    int32_t imageIndex;
    Vec2 position;
    Vec2 pivot;
    // Radians.
    float angle;
    float alpha;
    Vec2 scale;
    int32_t kind;

    // Inactive, opaque, unscaled, showing no overlay.
    HandSlot();
};

} // namespace zq
