#pragma once

#include "world/base/ActionQueue.h"
#include "world/items/WorldState.h"
#include "world/levels/Goal.h"
#include "world/levels/GoalState.h"

#include <box2d/b2_world_callbacks.h>

namespace zq
{

struct GameState;

// The collision rules of a running contraption. Box2D calls it inside its step, where bodies may not
// change: it only disables contacts and queues actions.
class WorldContactListener : public b2ContactListener
{
public:
    // The goal and its state belong to the game state, which outlives the listener.
    WorldContactListener(const WorldState& world, const GoalState& goalState, const Goal& goal,
                         ActionQueue& queue);
    // Of the game state's world, goal and goal state.
    WorldContactListener(const GameState& state, ActionQueue& queue);

    void BeginContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

private:
    // The goal item touched the other object.
    void QueueGoalContact(const PhysicsObject& other, const b2Fixture& otherFixture);

    const WorldState* world;
    const GoalState* goalState;
    const Goal* goal;
    ActionQueue* queue;
};

} // namespace zq
