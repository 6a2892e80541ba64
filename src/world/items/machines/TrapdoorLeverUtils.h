#pragma once

#include "world/base/ActionQueue.h"
#include "world/base/HandleManager.h"
#include "world/items/machines/TrapdoorLever.h"
#include "world/physics/PhysicsMode.h"
#include "world/physics/PhysicsObject.h"
#include "world/physics/PhysicsObjectCollection.h"

class b2World;

namespace zq
{

// The trapdoor's lever: a stick on a hinged base; thrown far enough, it unlocks its trapdoor, once
// per run.
class TrapdoorLeverUtils
{
public:
    // Bodies: the base and the stick, hinged at the item's position.
    static void CreatePhysics(TrapdoorLever& lever, PhysicsObject& object, b2World& world,
                              PhysicsMode::Enum mode);
    // Per simulation step: the click of a fast throw, and the unlocking.
    static void Update(float dt, TrapdoorLever* records, int count, PhysicsObjectCollection& collection,
                       const HandleManager& handles, ActionQueue& queue);
};

} // namespace zq
