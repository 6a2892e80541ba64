#pragma once

#include "world/physics/PhysicsMode.h"
#include "world/physics/PhysicsObject.h"

class b2World;

namespace zq
{

// The hanging lamp: a heavy crown and an open shade that things can fall into.
class HangingLampUtils
{
public:
    static void CreatePhysics(PhysicsObject& object, b2World& world, PhysicsMode::Enum mode);
};

} // namespace zq
