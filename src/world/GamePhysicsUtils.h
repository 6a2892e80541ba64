#pragma once

#include "world/base/ActionQueue.h"
#include "world/items/WorldState.h"
#include "world/levels/Goal.h"
#include "world/levels/GoalState.h"
#include "world/physics/PhysicsMode.h"

class b2Draw;

namespace zq
{

struct GameState;

// The Box2D world of a level: created for one mode, filled from the physics objects, read back into
// them after every step, and asked whether anything still moves.
class GamePhysicsUtils
{
public:
    // Creates the world and its contact listener for the mode; destroy an earlier world first. The
    // listener reads the goal and its state, which must outlive the world.
    static void CreateWorld(WorldState& world, const GoalState& goalState, const Goal& goal,
                            ActionQueue& queue, PhysicsMode::Enum mode);
    // The same for the game state's world, goal and goal state.
    static void CreateWorld(GameState& state, ActionQueue& queue, PhysicsMode::Enum mode);
    // The drawer of shapes that every world made from now on carries, for debugging; null for none.
    // It must outlive those worlds.
    static void SetDebugDraw(b2Draw* draw);
    // Deletes listener and world with all bodies and joints; the objects keep dangling body pointers
    // until their physics is created again.
    static void DestroyWorld(WorldState& world);
    static void CreateDynamicPhysics(WorldState& world, PhysicsMode::Enum mode);
    // Makes the joints of attached points that have none.
    static void CreateAttachments(WorldState& world);
    static void NullifyDynamicPhysics(WorldState& world);
    static void DestroyDynamicPhysics(WorldState& world);
    // Moving objects take the pose of their first body.
    static void GetStateFromPhysics(WorldState& world);
    // Moving objects of out get the pose t of the way from previous to current.
    static void LerpState(WorldState& out, const WorldState& previous, const WorldState& current, float t);
    static bool HasMovingObjects(const WorldState& world);
    // False for a world without a world bound.
    static bool IsFloorCollidingWith(const WorldState& world, const PhysicsObject& object);
    // Halts what has left the room.
    static void StopRunawayObjects(WorldState& world);
};

} // namespace zq
