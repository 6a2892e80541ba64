#pragma once

#include "world/items/GameItem.h"

#include <cstdint>

namespace zq
{

// A collectable goal star.
struct GoalStar
{
    GameItem head;
    // 0 waiting, 1 being collected, 2 collected.
    int32_t state;
    // Seconds since the pick-up.
    float collectTime;
};

} // namespace zq
