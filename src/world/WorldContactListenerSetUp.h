#pragma once

#include "world/ActionQueue.h"
#include "world/Goal.h"
#include "world/GoalState.h"
#include "world/WorldState.h"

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
