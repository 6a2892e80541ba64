/*
 * Provides storage for one physics object template per item type, default-constructed.
 */
#include "world/items/PhysicsObjectTemplates.h"

namespace zq
{

PhysicsObject PhysicsObjectTemplates[ItemType::Count];

} // namespace zq
