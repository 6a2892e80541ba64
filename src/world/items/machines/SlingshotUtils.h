#pragma once

#include "world/GameState.h"
#include "world/base/ActionQueue.h"
#include "world/base/Handle.h"
#include "world/base/math/Vec2.h"
#include "world/items/machines/Slingshot.h"
#include "world/physics/PhysicsMode.h"
#include "world/physics/PhysicsObject.h"

class b2World;

namespace zq
{

// The slingshot: its pouch is pulled back onto an item while the level is edited; at the first step of
// the simulation it pushes what lies under the pouch towards its rest point, harder for heavier items,
// then lets that item through its frame while the pouch twangs back on a damped spring.
class SlingshotUtils
{
public:
    static constexpr float MaxStretch = 0.5f;

    static void CreatePhysics(const Slingshot& slingshot, PhysicsObject& object, b2World& world,
                              PhysicsMode::Enum mode);
    static Vec2 GetPouchPosWS(const Slingshot& slingshot, const PhysicsObject& object);
    // One drag step: body 0 moves the slingshot, any other the pouch.
    static void UpdatePos(Slingshot& slingshot, PhysicsObject& object, int bodyIndex, const Vec2& touch,
                          ActionQueue& queue);
    static void UpdateSetUpMode(float dt, Slingshot* first, int count);
    // Per simulation step, before the physics step.
    static void Update(float dt, Slingshot* first, int count, GameState& state, ActionQueue& queue);
    // False for the item it fired, once it has fired.
    static bool ShouldCollide(const Slingshot& slingshot, Handle other);
};

} // namespace zq
