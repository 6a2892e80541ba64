#pragma once

#include "world/base/HandleManager.h"
#include "world/physics/PhysicsMode.h"
#include "world/physics/PhysicsObject.h"

#include <box2d/b2_fixture.h>

class b2World;

namespace zq
{

// Operations on the bodies of one physics object.
class PhysicsObjectUtils
{
public:
    // Builds the object's bodies, fixtures and inner joints for its item type and the mode; types
    // outside 1 to 42 get none. The simple items are built here, the others by their own classes.
    static void CreatePhysics(PhysicsObject& object, b2World& world, const HandleManager& handles,
                              PhysicsMode::Enum mode);
    // Destroys every body in its world (with their joints); the attachment points forget their joints.
    static void DestroyPhysics(PhysicsObject& object);
    // Forgets bodies and joints without destroying them, after the whole world was deleted.
    static void NullifyPhysics(PhysicsObject& object);
    // -1 when the body is not the object's.
    static int GetBodyIndex(const PhysicsObject& object, const b2Body* body);
    // Any contact of any body touching and enabled.
    static bool IsColliding(const PhysicsObject& object);
    // A touching, enabled contact of one of a's bodies whose first fixture is on one of b's bodies.
    static bool IsCollidingWithAnother(const PhysicsObject& a, const PhysicsObject& b);
    static float GetMass(const PhysicsObject& object);
    // Every body becomes static and every fixture takes the filter.
    static void SetCollisionFilter(PhysicsObject& object, const b2Filter& filter);
    static void SetNonCollidable(PhysicsObject& object);

    // Appends a body to the object and points its user data at the object; false when the object
    // already has all its bodies, and the body is then destroyed again.
    static bool AddBody(PhysicsObject& object, b2Body* body);
    // The object a body belongs to, null for a body without one.
    static PhysicsObject* GetPhysicsObject(b2Body* body);
    // The touchable part a fixture belongs to, counted from 1; 0 for none.
    static int GetFixtureTag(b2Fixture* fixture);
};

} // namespace zq
