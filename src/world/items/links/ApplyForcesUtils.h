#pragma once

#include "world/base/Handle.h"
#include "world/base/HandleManager.h"
#include "world/base/math/Vec2.h"
#include "world/physics/PhysicsObjectCollection.h"

class b2World;

namespace zq
{

// The pushes that item code queues: a force on one body of one item, and a blast around a point.
class ApplyForcesUtils
{
public:
    // Nothing when the handle is stale or the body is not dynamic.
    static void ForceToItem(Handle handle, int bodyIndex, const Vec2& force, const Vec2& point,
                            const HandleManager& handles, const PhysicsObjectCollection& collection);
    // Pushes every dynamic body near the centre away from it, weaker with distance, stronger for heavier
    // items; at most 32 fixtures take part.
    static void ForceToRadius(const Vec2& centre, float radius, float strength, const HandleManager& handles,
                              const PhysicsObjectCollection& collection, b2World* world);
};

} // namespace zq
