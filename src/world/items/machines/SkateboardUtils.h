#pragma once

#include "world/items/machines/Skateboard.h"
#include "world/physics/PhysicsMode.h"
#include "world/physics/PhysicsObject.h"

class b2World;

namespace zq
{

// The skateboard: a free-rolling board on two sprung wheels.
class SkateboardUtils
{
public:
    static void CreatePhysics(Skateboard& skateboard, PhysicsObject& object, b2World& world,
                              PhysicsMode::Enum mode);
};

} // namespace zq
