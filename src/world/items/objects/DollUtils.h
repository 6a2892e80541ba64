#pragma once

#include "world/base/ActionQueue.h"
#include "world/physics/PhysicsMode.h"
#include "world/physics/PhysicsObject.h"

class b2World;

namespace zq
{

// The rag doll: torso, head and four limbs on limited hinges.
class DollUtils
{
public:
    static void CreatePhysics(PhysicsObject& object, b2World& world, PhysicsMode::Enum mode);
    static void HandleCollisionSounds(const PhysicsObject& object, int bodyIndex, float approachSpeed,
                                      ActionQueue& queue);
};

} // namespace zq
