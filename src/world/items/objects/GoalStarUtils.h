#pragma once

#include "world/base/ActionQueue.h"
#include "world/base/HandleManager.h"
#include "world/items/objects/GoalStar.h"
#include "world/levels/GoalState.h"
#include "world/physics/PhysicsMode.h"
#include "world/physics/PhysicsObject.h"
#include "world/physics/PhysicsObjectCollection.h"
#include "world/records/VisualWorldState.h"

class b2World;

namespace zq
{

// The goal star: any moving item that touches it collects it; it then pops and leaves the world.
class GoalStarUtils
{
public:
    static void CreatePhysics(PhysicsObject& object, b2World& world, PhysicsMode::Enum mode);
    // Per simulation step, after the physics step.
    static void Update(float dt, GoalStar* records, int count, GoalState& goalState,
                       const HandleManager& handles, PhysicsObjectCollection& collection, ActionQueue& queue,
                       VisualWorldState& visual);
};

} // namespace zq
