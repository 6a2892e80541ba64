#pragma once

#include "world/levels/Goal.h"

#include <cstdint>

namespace zq
{

// The running state of the level's goal.
struct GoalState
{
    // Set once the goal is reached; the simulation then stops testing it.
    uint8_t complete;
    int32_t starsCollected;
    // Per goal item, seconds it has been inside its container without a break.
    float containTimes[Goal::MaxItems];

    GoalState();
};

} // namespace zq
