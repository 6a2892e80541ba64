#pragma once

#include "world/base/ActionQueue.h"
#include "world/base/HandleManager.h"
#include "world/items/objects/Balloon.h"
#include "world/physics/PhysicsObject.h"
#include "world/physics/PhysicsObjectCollection.h"

class b2World;

namespace zq
{

class TweakRegistry;

// The balloon: it rises with a lift that grows with what hangs on its rope, is held back by air drag,
// and pops on sharp parts.
class BalloonUtils
{
public:
    // Tuning values, process-wide so that a developer can adjust them while the game runs.
    static float Drag;
    static float MaxDrag;
    static float HeightFactor;
    static float Drag2;
    static float Buoyancy;

    // The same bodies in both modes.
    static void CreatePhysics(PhysicsObject& object, b2World& world);
    // Per simulation step: lifts intact balloons and clears away popped ones.
    static void Update(float dt, Balloon* records, int count, PhysicsObjectCollection& collection,
                       HandleManager& handles, ActionQueue& queue);
    // A sharp part began touching the balloon; called from inside the physics step, so the bodies go
    // at the next update.
    static void Pop(Balloon& balloon, const PhysicsObject& object, ActionQueue& queue);
    // Offers the five tuning values to a debug console; nothing in the game calls it.
    static void RegisterTweaks(TweakRegistry& registry);
};

} // namespace zq
