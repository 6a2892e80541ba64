#pragma once

#include "world/base/math/Vec2.h"
#include "world/items/ItemType.h"

namespace zq
{

// A picture of an item that the tutorial hand carries; it never enters the world.
struct ControlledItem
{
    ItemType::Enum type;
    Vec2 position;
    // Radians.
    float angle;
    bool visible;

    // Type 0 at the origin, unturned, hidden.
    ControlledItem();
};

} // namespace zq
