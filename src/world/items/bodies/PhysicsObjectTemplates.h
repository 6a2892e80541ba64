#pragma once

#include "world/items/ItemType.h"
#include "world/physics/PhysicsObject.h"

namespace zq
{

// The physics object every new item of a type starts from, indexed by item type. Default objects at
// start; filled from the world sprite frames before any item is added.
extern PhysicsObject PhysicsObjectTemplates[ItemType::Count];

} // namespace zq
