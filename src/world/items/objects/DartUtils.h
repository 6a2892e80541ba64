#pragma once

#include "world/base/ActionQueue.h"
#include "world/base/math/Random.h"
#include "world/base/math/Vec2.h"
#include "world/items/objects/Dart.h"
#include "world/physics/PhysicsMode.h"
#include "world/physics/PhysicsObject.h"

class b2Fixture;
class b2World;

namespace zq
{

// The dart: its tip sticks into items that take sharp objects, and while it rests it wiggles now and
// then.
class DartUtils
{
public:
    static void CreatePhysics(PhysicsObject& object, b2World& world, PhysicsMode::Enum mode);
    // Darts start wiggling at different times, yet the same level always plays the same way.
    static void SetInitialState(Dart& dart);
    // Once per frame, paused or running: the wiggle animation, which does not move the body.
    static void UpdateSetUpMode(float dt, Dart* records, int count, Random& random);
    // The tip touched an item that takes sharp objects; called from inside the physics step. The dart
    // sticks only when it flies tip first.
    static void HandleStabCollision(Dart& dart, const PhysicsObject& dartObject, const PhysicsObject& other,
                                    int dartBodyIndex, int otherBodyIndex, b2Fixture* tipFixture,
                                    const Vec2& point, const Vec2& relativeVelocity, const Vec2& normal,
                                    ActionQueue& queue);
    static Vec2 GetSharpTipPoint(const PhysicsObject& object);
    static Vec2 GetMagneticCenter(const PhysicsObject& object);
};

} // namespace zq
