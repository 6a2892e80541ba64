#pragma once

#include "world/base/Handle.h"
#include "world/base/math/Vec2.h"

#include <cstdint>

namespace zq
{

// The glide of a released item back to its last valid place.
struct GhostAnimationState
{
    static constexpr int32_t Idle = 0;
    static constexpr int32_t Running = 1;
    static constexpr int32_t Finished = 2;

    int32_t state;
    Handle handle;
    Vec2 from;
    Vec2 to;
    // Unit vector from from to to.
    Vec2 direction;
    // Seconds.
    float duration;
    float elapsed;
    Vec2 current;

    GhostAnimationState();
};

} // namespace zq
