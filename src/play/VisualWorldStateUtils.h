#pragma once

#include "play/VisualWorldState.h"
#include "world/items/GoalStar.h"

namespace zq
{

// Presentation of the world that never feeds back into the simulation.
class VisualWorldStateUtils
{
public:
    // Advances the goal stars' drawn animation.
    static void UpdateStars(float dt, VisualWorldState& visual, const GoalStar* stars, int count);
};

} // namespace zq
