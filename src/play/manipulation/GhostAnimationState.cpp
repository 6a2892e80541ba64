/*
 * Starts idle, so Update leaves the glide alone until Start fills it in.
 */
#include "play/manipulation/GhostAnimationState.h"

namespace zq
{

GhostAnimationState::GhostAnimationState()
    : state(Idle), handle(0), from{0.0f, 0.0f}, to{0.0f, 0.0f}, direction{0.0f, 0.0f}, duration(0.0f),
      elapsed(0.0f), current{0.0f, 0.0f}
{
}

} // namespace zq
