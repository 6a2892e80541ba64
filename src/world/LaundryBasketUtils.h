#pragma once

#include "world/PhysicsMode.h"
#include "world/PhysicsObject.h"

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
