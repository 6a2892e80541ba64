#pragma once

#include "world/base/Handle.h"

#include <cstdint>

namespace zq
{

// The pulse of an item as it is added, removed, selected or deselected. While it runs, the controller
// scales the item by itemScale and the selection marker by highlightScale.
struct ManipulationAnimationState
{
    static constexpr int32_t Idle = 0;
    static constexpr int32_t Adding = 1;
    static constexpr int32_t Removing = 2;
    // Removed while it was still being added: the add finishes first.
    static constexpr int32_t AddingThenRemoving = 3;
    static constexpr int32_t Selecting = 4;
    static constexpr int32_t Deselecting = 5;

    int32_t state;
    float elapsed;
    float itemScale;
    float highlightScale;
    Handle handle;

    ManipulationAnimationState();
};

} // namespace zq
