#pragma once

#include "world/base/ActionQueue.h"
#include "world/items/machines/Spring.h"
#include "world/physics/PhysicsMode.h"
#include "world/physics/PhysicsObject.h"
#include "world/physics/PhysicsObjectCollection.h"

class b2World;

namespace zq
{

class TweakRegistry;

// The spring: two plates on a slide joined by a soft distance joint. When something compresses it and
// it starts to rebound, it stiffens in proportion to the compression and throws the load off.
class SpringUtils
{
public:
    // Tuning, live-tunable: Hz at rest and after a rebound, Hz at full compression, damping ratios.
    static float MinFrequency;
    static float MaxFrequency;
    static float CompressedDamping;
    static float NormalDamping;
    // The plates slide this far either way.
    static constexpr float Travel = 0.16f;

    static void CreatePhysics(Spring& spring, PhysicsObject& object, b2World& world, PhysicsMode::Enum mode);
    // Per simulation step, before the physics step.
    static void Update(float dt, Spring* first, int count, PhysicsObjectCollection& collection,
                       ActionQueue& queue);
    // Offers the four tuning values to a debug console; nothing in the game calls it.
    static void RegisterTweaks(TweakRegistry& registry);
};

} // namespace zq
