/*
 * The -1 indices make an exit without a ghost find no copy.
 */
#include "play/manipulation/GhostManipulationState.h"

namespace zq
{

GhostManipulationState::GhostManipulationState()
    : inGhost(0), ghostCopy(-1), hasGoodState(0), goodObject(), goodItem{}, ropeCount(0), ropes{-1, -1}
{
}

} // namespace zq
