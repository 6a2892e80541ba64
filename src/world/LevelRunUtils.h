#pragma once

#include "lang/String.h"
#include "world/ActionProcessor.h"
#include "world/GameState.h"
#include "world/base/ActionQueue.h"

#include <string>

namespace zq
{

// How a level ran without a screen.
struct LevelRunResult
{
    bool goalMet;
    // Simulated seconds until the goal was met; negative when it was not.
    float goalTime;
    float simulated;
    // Goal stars collected when the run ended.
    int stars;
};

// Plays a loaded level without a screen, the way the level screen plays it: one frame in set-up, the
// world rebuilt in simulation physics, then frames of 1/60 s until the goal is met or the time is up.
class LevelRunUtils
{
public:
    // The frame of simulated time that one run frame feeds the simulation.
    static const float FrameTime;

    // Builds the item templates from the world sprite page's frame list given as plain property-list
    // text; false when the text is not a frame list that sizes every item.
    static bool LoadItemTemplates(const lang::String& frameList);
    // The set-up frame, then the world rebuilt in simulation physics as when the player starts the
    // contraption; false when the set-up is refused as a layout.
    static bool StartSimulation(GameState& state, ActionQueue& queue, ActionProcessor& processor);
    // Runs the level in the game state for at most the given simulated seconds.
    static LevelRunResult Run(GameState& state, ActionQueue& queue, float seconds);
    // One JSON object: the result and every item of the world with its type, handle and pose.
    static std::string ToJson(const LevelRunResult& result, const WorldState& world);
    // A number as JSON writes it: nine significant digits, null for one that is not finite.
    static void AppendJsonNumber(std::string& out, float value);
};

} // namespace zq
