#pragma once

#include "play/input/Button.h"
#include "play/input/Touches.h"
#include "world/GameState.h"
#include "world/base/ActionQueue.h"

namespace zq
{

// The touches while the simulation runs: only the oldest event of a frame counts. A touch outside
// the game buttons asks to stop the simulation, or to skip the level-completed effect while it runs.
class GameSimulationTouchHandler
{
public:
    // Nothing is processed while the touches are reserved, as they are while a user interface button owns
    // one; the queue is emptied all the same.
    static void Process(Touches& touches, GameState& state, Button* buttons, ActionQueue& queue,
                        bool touchesReserved);
};

} // namespace zq
