#pragma once

#include "play/GameScreenState.h"
#include "play/tutorial/TutorialState.h"
#include "world/GameState.h"
#include "world/base/ActionQueue.h"

namespace zq
{

// The scripted hand that shows a chapter level's first moves. No level has a script yet, so a tutorial
// never becomes active and these do nothing so far.
class TutorialUtils
{
public:
    // Stops a running tutorial, then starts the current level's script when it has one.
    static void Start(TutorialState& tutorial, GameState& game);
    static void Update(float dt, TutorialState& tutorial, GameScreenState::Enum screenState, GameState& game,
                       ActionQueue& queue);
    static void Stop(TutorialState& tutorial, GameState& game);
};

} // namespace zq
