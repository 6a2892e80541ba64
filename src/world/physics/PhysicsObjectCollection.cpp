/*
 * Starts a collection empty, its slots filled by PhysicsObject's default constructor.
 */
#include "world/physics/PhysicsObjectCollection.h"

namespace zq
{

PhysicsObjectCollection::PhysicsObjectCollection() : inUpdate(0), count(0), used(0) {}

} // namespace zq
