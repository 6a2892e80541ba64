#pragma once

#include "world/base/math/Random.h"
#include "world/items/WorldState.h"
#include "world/levels/GoalState.h"
#include "world/levels/LevelInfo.h"
#include "world/levels/LocationInfo.h"
#include "world/levels/LocationState.h"
#include "world/progress/GameProgress.h"
#include "world/progress/Settings.h"
#include "world/records/TouchState.h"
#include "world/records/TutorialState.h"
#include "world/records/VisualWorldState.h"

namespace zq
{

// The whole model of the running game in one record: progress, the current level and its goal, the
// simulated world, what the level screen shows, the settings and the random generator. It is several
// hundred kilobytes, so it lives on the heap, and it is copied member by member, never whole.
struct GameState
{
    // Simulated seconds of the current run.
    float simulationTime;
    // Scales the frame time fed to the simulation.
    float speedFactor;
    GameProgress progress;
    GoalState goalState;
    LocationInfo location;
    LocationState locationState;
    LevelInfo levelInfo;
    WorldState world;
    VisualWorldState visualState;
    TouchState touchState;
    TutorialState tutorialState;
    Settings settings;
    Random random;

    // No level, normal speed, every member at its own default.
    GameState();
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;
};

} // namespace zq
