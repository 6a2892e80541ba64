#pragma once

#include "world/items/GameItem.h"

#include <cstdint>

namespace zq
{

// The room around the level.
struct WorldBound
{
    GameItem head;
    // 0 closed floor, 1 floor with a gap.
    int32_t type;
};

} // namespace zq
