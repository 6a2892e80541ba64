#pragma once

#include "play/manipulation/GhostManipulationState.h"
#include "world/base/ActionQueue.h"
#include "world/items/GameItem.h"
#include "world/items/WorldState.h"
#include "world/physics/PhysicsObject.h"

namespace zq
{

// Ghost placement, once a frame while an item is dragged or turned. An item is in conflict while it,
// or a rope tied to it, touches anything. A copy marks where it last fitted, found by ten bisection
// steps between there and where it is, each settled by a zero-length physics step; a copy needs free
// physics objects, and without them the item only takes the ghost flag.
class GhostManipulationUtils
{
public:
    // Whether the item, or a rope tied to it, touches anything: where the game refuses to leave it.
    // Contacts must be current (a step of no time after the last move).
    static bool IsInConflict(const PhysicsObject& object, WorldState& world);
    static void SaveGoodState(GhostManipulationState& state, const GameItem& item,
                              const PhysicsObject& object);
    // forceGhost enters the ghost state without a copy; without allowCommit no place is good. Adding
    // a copy moves item records, so callers look their item up by handle again afterwards.
    static void Update(GhostManipulationState& state, GameItem& item, PhysicsObject& object, bool forceGhost,
                       WorldState& world, ActionQueue& queue, bool allowCommit);
    // Removes the copy and the ropes the item no longer holds; a rope copy whose real rope is gone
    // becomes an ordinary rope.
    static void ExitGhostState(GhostManipulationState& state, GameItem& item, PhysicsObject& object,
                               WorldState& world);
    // Puts the item back where the copy stands, with the copy's snaps and rope ends, and leaves the
    // ghost state.
    static void RevertGhostState(GhostManipulationState& state, GameItem& item, PhysicsObject& object,
                                 WorldState& world, ActionQueue& queue);
};

} // namespace zq
