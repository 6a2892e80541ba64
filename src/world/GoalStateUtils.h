#pragma once

#include "world/items/WorldState.h"
#include "world/levels/GoalState.h"
#include "world/levels/LevelInfo.h"

namespace zq
{

// The goal test of the running level, once per simulation frame.
class GoalStateUtils
{
public:
    // Advances how long each goal item has stayed in its container.
    static void Update(float dt, GoalState& goalState, const LevelInfo& level, const WorldState& world);
    static bool IsGoalComplete(const GoalState& goalState, const LevelInfo& level, const WorldState& world);
};

} // namespace zq
