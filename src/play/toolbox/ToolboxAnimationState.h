#pragma once

#include "world/records/Toolbox.h"

#include <cstdint>

namespace zq
{

// The staggered pop-in of the toolbox's slots.
struct ToolboxAnimationState
{
    struct Entry
    {
        uint8_t active;
        // Seconds before the slot starts to pop in.
        float delay;
        // 0 to 1 through the pop-in.
        float time;
    };

    uint8_t running;
    Entry entries[Toolbox::MaxSlots];

    // Not running, no entry active.
    ToolboxAnimationState();
};

} // namespace zq
