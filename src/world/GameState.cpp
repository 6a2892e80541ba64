/*
 * Starts the run clock at zero and the speed at normal; the other members use their own
 * constructors.
 */
#include "world/GameState.h"

namespace zq
{

GameState::GameState() : simulationTime(0.0f), speedFactor(1.0f) {}

} // namespace zq
