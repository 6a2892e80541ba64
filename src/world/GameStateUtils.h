#pragma once

#include "lang/String.h"
#include "world/GameState.h"
#include "world/base/ActionQueue.h"
#include "world/levels/LevelLayout.h"
#include "world/physics/PhysicsMode.h"

namespace zq
{

// Builds the level part of the game state from a level layout, and names the current level.
class GameStateUtils
{
public:
    // Rebuilds the world from the layout with set-up physics, or physics ready to simulate; the queue
    // goes to the contact listener. False, with an empty world and no physics world, when the layout
    // cannot be applied. Progress, location, settings, touch state and random generator are kept.
    static bool CreateNew(GameState& state, ActionQueue& queue, const LevelLayout& layout,
                          PhysicsMode::Enum mode = PhysicsMode::SetUp);
    // An empty own level: nothing but the room's world bound.
    static void CreateNewSandbox(GameState& state, ActionQueue& queue);
    // Location and level index with the level's file name for the built-in chapters ("0105level06"),
    // the file name alone for other locations, and "" when there is no such level in the list.
    static lang::String CurrentLevelID(const GameState& state);
    // The same for any level of a location.
    static lang::String LevelID(const LocationInfo& location, int level);
};

} // namespace zq
