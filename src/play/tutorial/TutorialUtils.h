#pragma once

#include "play/GameScreenState.h"
#include "world/GameState.h"
#include "world/base/ActionQueue.h"
#include "world/records/TutorialState.h"

namespace zq
{

// Runs the scripted hand that shows the first levels' moves: it reserves the visual world state's hand
// slots for the items the hand carries and writes them every frame.
class TutorialUtils
{
public:
    // Stops a running tutorial, then starts the current level's script when it has one.
    static void Start(TutorialState& tutorial, GameState& game);
    // One frame; the script repeats until stopped.
    static void Update(float dt, TutorialState& tutorial, GameScreenState::Enum screenState, GameState& game,
                       ActionQueue& queue);
    // Frees the script and the hand slots of a running tutorial; an inactive one is left as it is.
    static void Stop(TutorialState& tutorial, GameState& game);
    // Every field back to its default except the first hand slot.
    static void Reset(TutorialState& tutorial, GameState& game);
};

} // namespace zq
