#pragma once

#include "world/physics/PhysicsMode.h"
#include "world/physics/PhysicsObject.h"

class b2World;

namespace zq
{

// The laundry basket: a wide open container with a sensor that tells what lies inside.
class LaundryBasketUtils
{
public:
    static void CreatePhysics(PhysicsObject& object, b2World& world, PhysicsMode::Enum mode);
};

} // namespace zq
