#pragma once

#include "world/base/ActionQueue.h"
#include "world/items/WorldState.h"
#include "world/items/machines/Trapdoor.h"
#include "world/physics/PhysicsMode.h"
#include "world/physics/PhysicsObject.h"

class b2World;

namespace zq
{

// The trapdoor: a fixed frame with two leaves that stay shut until its lever is thrown. One taken
// from the toolbox carries its lever as an extra body until its first drag ends.
class TrapdoorUtils
{
public:
    // Bodies: the frame, the left and right leaves, and the carried lever while there is one.
    static void CreatePhysics(Trapdoor& trapdoor, PhysicsObject& object, b2World& world,
                              PhysicsMode::Enum mode);
    // True for a trapdoor from the toolbox, false for one restored from a level.
    static void SetInitialState(Trapdoor& trapdoor, bool withLever);
    // The carried lever becomes a lever item of its own, linked to the trapdoor.
    static void ManipulationEnded(Trapdoor& trapdoor, PhysicsObject& object, WorldState& world);
    // Frees both leaves.
    static void Unlock(const Trapdoor& trapdoor, const PhysicsObject& object, ActionQueue& queue);
};

} // namespace zq
