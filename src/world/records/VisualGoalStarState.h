#pragma once

#include "world/base/Handle.h"

#include <cstdint>

namespace zq
{

// The animation phase of one collectable goal star.
struct VisualGoalStarState
{
    static constexpr int FrameCount = 12;

    // 0 while the entry is free.
    Handle handle;
    // Seconds left in the current frame.
    float frameTimer;
    int32_t frame;
};

} // namespace zq
