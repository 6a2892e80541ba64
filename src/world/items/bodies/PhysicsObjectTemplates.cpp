/*
 * Defines the one shared template array, which
 * PhysicsObjectsUtils::InitializePhysicsObjectTemplates fills.
 */
#include "world/items/bodies/PhysicsObjectTemplates.h"

namespace zq
{

PhysicsObject PhysicsObjectTemplates[ItemType::Count];

} // namespace zq
