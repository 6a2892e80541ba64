/*
 * Runs a level without a screen and writes the outcome as JSON. A run rebuilds the world from its
 * set-up in simulation physics, then advances it in frames of a sixtieth of a second until the
 * goal flag is set or the time limit is used up. Actions travel through one queue, and processing
 * them sets the goal flag that ends the loop.
 */
#include "world/LevelRunUtils.h"

#include "Containers/DataDictionary.h"
#include "world/GamePhysicsUtils.h"
#include "world/GameScreen.h"
#include "world/LevelLayoutUtils.h"
#include "world/LevelRunProcessor.h"
#include "world/items/WorldStateUtils.h"
#include "world/items/bodies/PhysicsObjectsUtils.h"
#include "world/levels/LevelLayout.h"
#include "world/records/CountedArrayStorage.h"
#include "world/records/FrameListUtils.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace zq
{

namespace
{

// The longest run a caller may ask for: an hour of simulated time.
const float MaxSeconds = 3600.0f;

// What the level screen does when the player starts the contraption: the set-up is taken as a
// layout and the world is rebuilt from it in simulation physics.
bool Rebuild(GameState& state, ActionQueue& queue)
{
    const std::unique_ptr<LevelLayout> setUp = std::make_unique<LevelLayout>();
    // The layout is taken before the world is destroyed, because Apply needs an empty world. Apply
    // makes no bodies or joints, so the calls after it supply them.
    LevelLayoutUtils::Get(*setUp, state);
    GamePhysicsUtils::DestroyWorld(state.world);
    WorldStateUtils::PartialReset(state.world);
    if (!LevelLayoutUtils::Apply(state, *setUp))
    {
        // The old world is already gone here, so after a failure the state no longer holds its
        // set-up.
        return false;
    }
    GamePhysicsUtils::CreateWorld(state, queue, PhysicsMode::Simulation);
    GamePhysicsUtils::CreateDynamicPhysics(state.world, PhysicsMode::Simulation);
    GamePhysicsUtils::CreateAttachments(state.world);
    return true;
}

} // namespace

const float LevelRunUtils::FrameTime = 1.0f / 60.0f;

bool LevelRunUtils::LoadItemTemplates(const lang::String& frameList)
{
    Containers::DataDictionary list;
    if (!list.FromString(frameList))
    {
        return false;
    }
    const std::unique_ptr<CountedArrayStorage<Frame, FrameListUtils::MaxFrames>> frames =
        std::make_unique<CountedArrayStorage<Frame, FrameListUtils::MaxFrames>>();
    if (!FrameListUtils::AppendFrames(list, *frames))
    {
        return false;
    }
    // One frame without positive width and height refuses the whole list before any template is
    // initialised; left 5 with right 5 is enough.
    for (int i = 0; i < frames->count; ++i)
    {
        const Rect& r = frames->elements[i].rect;
        if (r.right <= r.left || r.top <= r.bottom)
        {
            return false;
        }
    }
    return PhysicsObjectsUtils::InitializePhysicsObjectTemplates(*frames);
}

bool LevelRunUtils::StartSimulation(GameState& state, ActionQueue& queue, ActionProcessor& processor)
{
    // Actions queued by this update are carried out before the rebuild, so their effects on the
    // set-up are in place when the layout is taken.
    GameScreen::UpdatePaused(FrameTime, state);
    processor.processActions(queue);
    return Rebuild(state, queue);
}

LevelRunResult LevelRunUtils::Run(GameState& state, ActionQueue& queue, float seconds)
{
    // A goal time of -1 means no goal, and a failed start returns exactly these values.
    LevelRunResult result{false, -1.0f, 0.0f, 0};
    LevelRunProcessor processor(state);
    if (!StartSimulation(state, queue, processor))
    {
        return result;
    }

    // Copies of the world are as large as the world itself, so they too live on the heap.
    const std::unique_ptr<WorldState> previous = std::make_unique<WorldState>();
    const std::unique_ptr<WorldState> render = std::make_unique<WorldState>();
    *previous = state.world;
    // NaN and infinity give no frames at all, and negative times become zero.
    const float limit = std::isfinite(seconds) ? std::fmin(std::fmax(seconds, 0.0f), MaxSeconds) : 0.0f;
    // A started frame counts in full: 0.02 seconds is 1.2 frames, so two are run.
    const long frames = std::lround(std::ceil(limit / FrameTime));
    float accumulator = 0.0f;
    double simulated = 0.0;
    // With a goal already complete on entry no frame runs, and goalMet stays false.
    for (long frame = 0; frame < frames && !state.goalState.complete; ++frame)
    {
        const float fed = accumulator + FrameTime * state.speedFactor;
        accumulator = GameScreen::UpdateSimulation(fed, state, *render, *previous, queue, &processor);
        // The update returns the time it did not use, so the difference is what was stepped.
        // Feeding 0.0207 and getting 0.0007 back adds 0.02.
        simulated += static_cast<double>(fed - accumulator);
        state.simulationTime += FrameTime * state.speedFactor;
        // The goal action queued after the steps is carried out at the next processing.
        processor.processActions(queue);
        GamePhysicsUtils::StopRunawayObjects(state.world);
        WorldStateUtils::RemoveInvalidItems(state.world);
        if (state.goalState.complete)
        {
            result.goalMet = true;
            result.goalTime = static_cast<float>(simulated);
        }
    }
    result.simulated = static_cast<float>(simulated);
    result.stars = state.goalState.starsCollected;
    return result;
}

void LevelRunUtils::AppendJsonNumber(std::string& out, float value)
{
    if (!std::isfinite(value))
    {
        out += "null";
        return;
    }
    char text[32];
    // Nine significant digits are enough to read back the same float.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    out += text;
}

std::string LevelRunUtils::ToJson(const LevelRunResult& result, const WorldState& world)
{
    std::string out = "{\"goalMet\": ";
    out += result.goalMet ? "true" : "false";
    out += ", \"goalTime\": ";
    if (result.goalMet)
    {
        AppendJsonNumber(out, result.goalTime);
    }
    else
    {
        // The -1 marker is not written out as a time.
        out += "null";
    }
    out += ", \"simulated\": ";
    AppendJsonNumber(out, result.simulated);
    out += ", \"stars\": " + std::to_string(result.stars);
    out += ", \"items\": [";
    bool first = true;
    for (int i = 0; i < world.physicsObjects.count; ++i)
    {
        const PhysicsObject& object = world.physicsObjects.objects[i];
        if (!(object.flags & PhysicsObject::FlagValid))
        {
            continue;
        }
        // Skipped slots make the index useless for placing commas: if slot 0 is invalid, the item
        // in slot 1 must still come without one.
        out += first ? "" : ", ";
        first = false;
        out += "{\"type\": " + std::to_string(object.type);
        out += ", \"handle\": " + std::to_string(static_cast<int32_t>(object.handle));
        out += ", \"x\": ";
        AppendJsonNumber(out, object.position.x);
        out += ", \"y\": ";
        AppendJsonNumber(out, object.position.y);
        out += ", \"angle\": ";
        AppendJsonNumber(out, object.angle);
        out += "}";
    }
    out += "]}";
    return out;
}

} // namespace zq
