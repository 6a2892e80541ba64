#pragma once

#include "play/VisualWorldState.h"
#include "world/ActionQueue.h"
#include "world/GoalStar.h"
#include "world/GoalState.h"
#include "world/HandleManager.h"
#include "world/PhysicsMode.h"
#include "world/PhysicsObject.h"
#include "world/PhysicsObjectCollection.h"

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
