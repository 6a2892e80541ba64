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
    static void Process(Touches& touches, GameState& state, Button* buttons, ActionQueue& queue);
};

} // namespace zq
