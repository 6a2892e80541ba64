#pragma once

#include "world/base/ActionQueue.h"
#include "world/items/objects/BoxingGlove.h"
#include "world/physics/PhysicsMode.h"
#include "world/physics/PhysicsObject.h"
#include "world/physics/PhysicsObjectCollection.h"

class b2World;

namespace zq
{

// The boxing glove: a frame with a trigger and a glove on a spring-loaded slide. A hard enough knock
// on the trigger releases the glove.
class BoxingGloveUtils
{
public:
    static void CreatePhysics(BoxingGlove& glove, PhysicsObject& object, b2World& world,
                              PhysicsMode::Enum mode);
    // Per simulation step: the spring drives released gloves.
    static void Update(float dt, BoxingGlove* records, int count, PhysicsObjectCollection& collection);
    // Something hit the trigger; called from inside the physics step.
    static void HandleCollision(BoxingGlove& glove, const PhysicsObject& gloveObject,
                                const PhysicsObject& other, int otherBodyIndex, float approachSpeed,
                                ActionQueue& queue);
    static void HandleCollisionSounds(const BoxingGlove& glove, const PhysicsObject& object, int bodyIndex,
                                      float approachSpeed, ActionQueue& queue);
    // A weaker spring pulls the glove back.
    static void Retract(BoxingGlove& glove);
};

} // namespace zq
