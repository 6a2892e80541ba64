#pragma once

#include "world/physics/PhysicsMode.h"
#include "world/physics/PhysicsObject.h"

class b2World;

namespace zq
{

// The billboard: scenery that can be picked but never collides.
class BillboardUtils
{
public:
    static void CreatePhysics(PhysicsObject& object, b2World& world, PhysicsMode::Enum mode);
};

} // namespace zq
