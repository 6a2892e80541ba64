#pragma once

#include "world/PhysicsMode.h"
#include "world/PhysicsObject.h"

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
