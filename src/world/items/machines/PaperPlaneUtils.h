#pragma once

#include "world/base/ActionQueue.h"
#include "world/base/HandleManager.h"
#include "world/base/math/Vec2.h"
#include "world/items/GameItem.h"
#include "world/physics/PhysicsMode.h"
#include "world/physics/PhysicsObject.h"
#include "world/physics/PhysicsObjectCollection.h"

class b2World;

namespace zq
{

// The paper plane: a simple aerodynamic model turns falling speed into lift and forward push while
// the nose points roughly forwards, and damps its spinning.
class PaperPlaneUtils
{
public:
    static void CreatePhysics(PhysicsObject& object, b2World& world, PhysicsMode::Enum mode);
    // Per simulation step, before the physics step: the glide forces for that one step.
    static void Update(float dt, GameItem* records, int count, HandleManager& handles,
                       PhysicsObjectCollection& collection, ActionQueue& queue);
    // The nose, where magnets pull.
    static Vec2 GetMagneticCenter(const PhysicsObject& object);
};

} // namespace zq
