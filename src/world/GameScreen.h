#pragma once

#include "world/ActionProcessor.h"
#include "world/GameState.h"
#include "world/SoundPlayer.h"
#include "world/base/Action.h"
#include "world/base/ActionQueue.h"
#include "world/items/WorldState.h"
#include "world/records/VisualWorldState.h"

namespace zq
{

// The fixed-step simulation of a running level and the per-frame updates of a level being edited.
// Steps are always 1/120 s, whatever the frame rate; the drawn world is interpolated between the last
// two steps.
class GameScreen
{
public:
    // The length of one simulation step, in seconds.
    static const float StepTime;

    // Consumes the accumulator in whole steps and returns what is left, below one step. previous
    // receives the physics objects before the last step, render the world interpolated for drawing;
    // the processor empties the queue after every step.
    static float UpdateSimulation(float accumulator, GameState& state, WorldState& render,
                                  WorldState& previous, ActionQueue& queue, ActionProcessor* processor);
    // While the player edits: a zero-length physics step keeps the contacts current without moving
    // anything, then the set-up animations.
    static void UpdatePaused(float dt, GameState& state);
    // Lets the physics alone settle for the given time; the time left below one short step is dropped.
    static void UpdatePhysics(float time, GameState& state);
    // Item animations that only change how the world is drawn.
    static void UpdateAnimations(float dt, WorldState& world, VisualWorldState& visual);
    // Carries out the actions that change the simulated world, handing its sounds to the player; false
    // for every other action type.
    static bool ProcessSimulationAction(const Action& action, GameState& state, SoundPlayer& sounds,
                                        ActionQueue& queue);
};

} // namespace zq
