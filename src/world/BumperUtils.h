#pragma once

#include "world/ActionQueue.h"
#include "world/Bumper.h"
#include "world/PhysicsMode.h"
#include "world/PhysicsObject.h"
#include "world/PhysicsObjectCollection.h"
#include "world/Vec2.h"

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
