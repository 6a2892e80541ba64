#pragma once

#include "world/base/Handle.h"
#include "world/items/GameItem.h"

#include <cstdint>

namespace zq
{

// A trapdoor that opens when its lever is thrown.
struct Trapdoor
{
    GameItem head;
    uint8_t carriesLever;
    // The linked lever, 0 none.
    Handle lever;
};

} // namespace zq
