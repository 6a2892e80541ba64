#pragma once

#include "world/items/GameItem.h"

#include <cstdint>

namespace zq
{

// A book in one of four sizes.
struct Book
{
    GameItem head;
    // 0 to 3.
    int32_t variant;
};

} // namespace zq
