#pragma once

#include "world/items/GameItem.h"
#include "world/items/ItemInfos.h"
#include "world/physics/PhysicsObject.h"

#include <cstdint>

namespace zq
{

// Ghost placement of the item the player drags: while it overlaps others, a non-colliding copy marks
// the last place where it fitted, and the item goes back there when it is dropped.
struct GhostManipulationState
{
    static constexpr int MaxRopes = PhysicsObject::MaxAttachments;

    uint8_t inGhost;
    // Physics object of the copy; -1 none.
    int32_t ghostCopy;
    uint8_t hasGoodState;
    // The item as it was where it last fitted.
    PhysicsObject goodObject;
    alignas(GameItem) uint8_t goodItem[MaxItemRecordSize];
    // The ropes tied to the item when it stopped fitting.
    int32_t ropeCount;
    int32_t ropes[MaxRopes];

    // Not in the ghost state, no copy, nothing saved.
    GhostManipulationState();
};

} // namespace zq
