#pragma once

#include "world/items/bodies/WorldBound.h"
#include "world/physics/PhysicsMode.h"
#include "world/physics/PhysicsObject.h"

class b2World;

namespace zq
{

// The room around every level: floor, ceiling and walls.
class WorldBoundUtils
{
public:
    // The floor with a gap for background 3; a closed floor for the others and for unknown indexes.
    static int GetTypeForBackgroundIndex(int backgroundIndex);
    // Static bodies, floor first, then ceiling, right wall and left wall; the mode makes no difference.
    static void CreatePhysics(const WorldBound& record, PhysicsObject& object, b2World& world,
                              PhysicsMode::Enum mode);
};

} // namespace zq
