#pragma once

#include "world/items/GameItem.h"

#include <cstdint>

namespace zq
{

// A magnet that pulls magnetic items.
struct Magnet
{
    GameItem head;
    // A magnetic item lay in the pull zone in the last step.
    uint8_t active;
    // Squared distance of the nearest such item.
    float nearest;
    // -1 none.
    int32_t loopSound;
    // Seconds to the next animation frame.
    float frameTimer;
    // 0 to 5.
    int32_t frame;
};

} // namespace zq
