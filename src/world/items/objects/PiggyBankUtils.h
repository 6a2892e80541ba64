#pragma once

#include "world/base/ActionQueue.h"
#include "world/base/math/Vec2.h"
#include "world/items/objects/PiggyBank.h"
#include "world/physics/PhysicsMode.h"
#include "world/physics/PhysicsObject.h"
#include "world/physics/PhysicsObjectCollection.h"

class b2World;

namespace zq
{

// The piggy bank: a hard enough blow shatters it into a body and three shards.
class PiggyBankUtils
{
public:
    static void CreatePhysics(PhysicsObject& object, b2World& world, PhysicsMode::Enum mode);
    // Carries out a break: the whole bank stays behind as a static ghost touching nothing, and the
    // pieces fly off, the harder the blow the faster.
    static void Break(PiggyBank& piggyBank, PhysicsObject& object, const Vec2& impulse, ActionQueue& queue);
    // Once per frame with the frame's simulation time: the burst shown after breaking.
    static void Update(float dt, PiggyBank* records, int count, PhysicsObjectCollection& collection);
};

} // namespace zq
