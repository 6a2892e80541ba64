#pragma once

#include "play/manipulation/ManipulationAnimationState.h"
#include "world/base/ActionQueue.h"
#include "world/base/Handle.h"

namespace zq
{

// The add pulse overshoots in 0.3 s, the removal shrinks the item in 0.15 s and then asks the
// controller to remove it, and the selection marker grows in 0.1 s or shrinks in 0.07 s.
class ManipulationAnimationUtils
{
public:
    static void Reset(ManipulationAnimationState& state);
    static void StartAdding(ManipulationAnimationState& state, Handle handle);
    static void StartRemoving(ManipulationAnimationState& state, Handle handle);
    static void StartSelection(ManipulationAnimationState& state, Handle handle);
    static void StartDeselection(ManipulationAnimationState& state, Handle handle);
    static void Update(float dt, ManipulationAnimationState& state, ActionQueue& queue);
};

} // namespace zq
