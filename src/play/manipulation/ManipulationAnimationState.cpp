/*
 * Starts the pulse idle, with both scales at 1 and handle 0.
 */
#include "play/manipulation/ManipulationAnimationState.h"

namespace zq
{

ManipulationAnimationState::ManipulationAnimationState()
    : state(Idle), elapsed(0.0f), itemScale(1.0f), highlightScale(1.0f), handle(0)
{
}

} // namespace zq
