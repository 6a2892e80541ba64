#pragma once

#include "world/items/GameItem.h"

#include <cstdint>

namespace zq
{

// A billboard: scenery that can be picked but never collides.
struct Billboard
{
    GameItem head;
    // The picture in the low four bits.
    uint8_t kind;
    uint8_t flag;
    float value;
};

} // namespace zq
