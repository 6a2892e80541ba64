#pragma once

#include "world/base/ActionQueue.h"
#include "world/items/WorldState.h"
#include "world/levels/Goal.h"
#include "world/levels/GoalState.h"

#include <box2d/b2_world_callbacks.h>

namespace zq
{

struct GameState;

// The contact rules while the player edits: contacts only tell overlaps, and the scissors' blades may
// not push each other apart.
class WorldContactListenerSetUp : public b2ContactListener
{
public:
    WorldContactListenerSetUp(const WorldState& world, const GoalState& goalState, const Goal& goal,
                              ActionQueue& queue);
    // Of the game state's world, goal and goal state.
    WorldContactListenerSetUp(const GameState& state, ActionQueue& queue);

    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

private:
    const WorldState* world;
    ActionQueue* queue;
};

} // namespace zq
