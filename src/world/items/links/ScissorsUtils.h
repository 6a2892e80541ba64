#pragma once

#include "world/base/ActionQueue.h"
#include "world/base/HandleManager.h"
#include "world/base/math/Random.h"
#include "world/base/math/Vec2.h"
#include "world/items/links/Scissors.h"
#include "world/physics/PhysicsMode.h"
#include "world/physics/PhysicsObject.h"
#include "world/physics/PhysicsObjectCollection.h"

class b2Body;
class b2World;

namespace zq
{

// Scissors hang open where the player put them until something strikes them hard enough; then they snap
// shut and cut the rope links between their blades. Both halves are kinematic in the simulation, and
// an idle shine and glint runs for the renderer.
class ScissorsUtils
{
public:
    static void CreatePhysics(const Scissors& scissors, PhysicsObject& object, b2World& world,
                              PhysicsMode::Enum mode);
    // Places the halves for the object's pose and the opening.
    static void UpdateAngle(const Scissors& scissors, PhysicsObject& object);
    static void SetInitialState(Scissors& scissors);
    // A new contact point with another body; called from inside the physics step.
    static void HandleCollision(Scissors& scissors, const PhysicsObject& object, const b2Body& other,
                                float normalSpeed, ActionQueue& queue);
    // Per simulation step, after the physics step: closing, cutting and the animation.
    static void Update(float dt, Scissors* first, int count, const HandleManager& handles,
                       PhysicsObjectCollection& collection, Random& random, ActionQueue& queue);
    // Per frame while the level is edited: only the animation.
    static void UpdateSetUpMode(float dt, Scissors* first, int count, Random& random);
    static Vec2 GetTopHalfPos(const PhysicsObject& object);
    static Vec2 GetBottomHalfPos(const PhysicsObject& object);
};

} // namespace zq
