/*
 * Starts a goal as unreached, with no stars and every containment time at zero.
 */
#include "world/levels/GoalState.h"

namespace zq
{

GoalState::GoalState() : complete(0), starsCollected(0), containTimes{} {}

} // namespace zq
