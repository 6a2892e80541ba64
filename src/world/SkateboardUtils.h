#pragma once

#include "world/PhysicsMode.h"
#include "world/PhysicsObject.h"
#include "world/Skateboard.h"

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
