#pragma once

#include "play/resources/GameResources.h"
#include "world/items/WorldState.h"
#include "world/levels/Goal.h"
#include "world/records/VisualWorldState.h"

namespace zq
{

// Updates of the presentation beside the world. Tables never overrun, whatever a shared level holds:
// at most ten goal markers and three drawn sparkle bursts.
class VisualWorldStateUtils
{
public:
    // A marker on each live goal item and one on the goal's target, drawn from nothing again.
    static void SetGoalMarkers(VisualWorldState& visual, const Goal& goal, const WorldState& world);
    // Strokes start after 0.7 s, 1/15 s a frame, one marker after the other with 0.4 s between them.
    static void UpdateGoals(float dt, VisualWorldState& visual, const Goal& goal, const WorldState& world);
    static void UpdateSparkles(float dt, VisualWorldState& visual, const GameResources& resources);
    // No sparkles, and the level-completed effect stopped.
    static void PartialReset(VisualWorldState& visual, const GameResources& resources);
};

} // namespace zq
