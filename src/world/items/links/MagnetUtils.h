#pragma once

#include "world/base/ActionQueue.h"
#include "world/base/HandleManager.h"
#include "world/items/links/Magnet.h"
#include "world/physics/PhysicsMode.h"
#include "world/physics/PhysicsObject.h"
#include "world/physics/PhysicsObjectCollection.h"

class b2World;

namespace zq
{

// The magnet: a horseshoe fixed in the scene that pulls magnetic items lying within 1 m in front of
// its poles.
class MagnetUtils
{
public:
    static void CreatePhysics(PhysicsObject& object, b2World& world, PhysicsMode::Enum mode);
    // Per simulation step, before the physics step: the pull for that one step and the animation.
    static void Update(float dt, Magnet* records, int count, const HandleManager& handles,
                       PhysicsObjectCollection& collection, ActionQueue& queue);
};

} // namespace zq
