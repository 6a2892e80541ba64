#pragma once

#include "play/manipulation/FlippingAnimationState.h"
#include "world/base/ActionQueue.h"
#include "world/base/Handle.h"
#include "world/base/HandleManager.h"
#include "world/physics/PhysicsObjectCollection.h"

namespace zq
{

// Flips an item halfway through a 0.15 s animation; a flip that makes it collide is undone once.
class FlippingAnimationUtils
{
public:
    // startScale is the item's horizontal scale now.
    static void Start(FlippingAnimationState& state, float startScale, Handle handle);
    static void Update(float dt, FlippingAnimationState& state, const HandleManager& handles,
                       PhysicsObjectCollection& collection, ActionQueue& queue);
};

} // namespace zq
