#pragma once

#include "world/base/ActionQueue.h"
#include "world/items/machines/Seesaw.h"
#include "world/physics/PhysicsMode.h"
#include "world/physics/PhysicsObject.h"
#include "world/physics/PhysicsObjectCollection.h"

class b2World;

namespace zq
{

// The seesaw: a plank on a heavy fulcrum that tips up to 40 degrees either way.
class SeesawUtils
{
public:
    // Bodies: the fulcrum and the plank, hinged at the item's position.
    static void CreatePhysics(Seesaw& seesaw, PhysicsObject& object, b2World& world, PhysicsMode::Enum mode);
    // Per simulation step: a hard tip plays its sound once per change of direction.
    static void Update(float dt, Seesaw* records, int count, PhysicsObjectCollection& collection,
                       ActionQueue& queue);
};

} // namespace zq
