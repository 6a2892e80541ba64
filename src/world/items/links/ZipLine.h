#pragma once

#include "world/base/math/Vec2.h"
#include "world/items/GameItem.h"

#include <cstdint>

namespace zq
{

// A zip line: a cable with a trolley.
struct ZipLine
{
    GameItem head;
    // Anchor B minus anchor A, metres.
    Vec2 endOffset;
    // -1 none.
    int32_t loopSound;
};

} // namespace zq
