#pragma once

#include "world/base/ActionQueue.h"
#include "world/base/math/Vec2.h"
#include "world/items/objects/Bumper.h"
#include "world/physics/PhysicsMode.h"
#include "world/physics/PhysicsObject.h"
#include "world/physics/PhysicsObjectCollection.h"

class b2World;

namespace zq
{

// The bumper: it kicks away what touches it, then recovers for a moment.
class BumperUtils
{
public:
    static void CreatePhysics(PhysicsObject& object, b2World& world, PhysicsMode::Enum mode);
    // Per simulation step: recovers, or kicks what rests against it.
    static void Update(float dt, Bumper* records, int count, const PhysicsObjectCollection& collection,
                       ActionQueue& queue);
    // The normal points from the bumper to the other object.
    static void HandleCollision(Bumper& bumper, const PhysicsObject& bumperObject, const PhysicsObject& other,
                                int otherBodyIndex, const Vec2& point, const Vec2& normal,
                                ActionQueue& queue);
};

} // namespace zq
