#pragma once

#include "world/physics/PhysicsMode.h"
#include "world/physics/PhysicsObject.h"

class b2World;

namespace zq
{

// The pipes, straight and bent by 90 degrees: fixed tubes that balls roll through. Their ends are
// attachment points that snap to other pipe ends while the player drags, never tied by a joint.
class PipeUtils
{
public:
    static void CreatePhysicsStraight(PhysicsObject& object, b2World& world, PhysicsMode::Enum mode);
    static void CreatePhysics90(PhysicsObject& object, b2World& world, PhysicsMode::Enum mode);
};

} // namespace zq
