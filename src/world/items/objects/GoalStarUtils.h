#pragma once

#include "world/base/ActionQueue.h"
#include "world/base/Handle.h"
#include "world/base/HandleManager.h"
#include "world/items/objects/GoalStar.h"
#include "world/levels/GoalState.h"
#include "world/physics/PhysicsMode.h"
#include "world/physics/PhysicsObject.h"
#include "world/physics/PhysicsObjectCollection.h"
#include "world/records/VisualGoalStarState.h"
#include "world/records/VisualWorldState.h"

class b2World;

namespace zq
{

// The goal star: any moving item that touches it collects it; it then pops and leaves the world. Until
// then it is drawn animated.
class GoalStarUtils
{
public:
    static void CreatePhysics(PhysicsObject& object, b2World& world, PhysicsMode::Enum mode);
    // Per simulation step, after the physics step.
    static void Update(float dt, GoalStar* records, int count, GoalState& goalState,
                       const HandleManager& handles, PhysicsObjectCollection& collection, ActionQueue& queue,
                       VisualWorldState& visual);
    // The stars' animation phases, 12 frames a second, each star with its own phase; a star that comes
    // back gets a new one. At most four stars have a phase.
    static void UpdateStars(float dt, VisualWorldState& visual, const GoalStar* stars, int count);
    // The entry that holds the handle, or -1.
    static int GetStarIndexForHandle(const VisualGoalStarState* stars, Handle handle);
};

} // namespace zq
