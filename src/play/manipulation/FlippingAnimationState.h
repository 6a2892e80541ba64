#pragma once

#include "world/base/Handle.h"

#include <cstdint>

namespace zq
{

// The flip of an item: its drawing narrows to nothing and opens mirrored.
struct FlippingAnimationState
{
    static constexpr int32_t Idle = 0;
    static constexpr int32_t Running = 1;
    static constexpr int32_t Finished = 2;

    int32_t state;
    Handle handle;
    float elapsed;
    // -1 or +1: the sign the horizontal scale ends with.
    float direction;
    float currentScale;
    float startScale;
    // The flip collided and was undone once; it is not undone again.
    uint8_t flippedBack;

    FlippingAnimationState();
};

} // namespace zq
