/*
 * Starts idle at full, unmirrored scale, with the one undo still available.
 */
#include "play/manipulation/FlippingAnimationState.h"

namespace zq
{

FlippingAnimationState::FlippingAnimationState()
    : state(Idle), handle(0), elapsed(0.0f), direction(-1.0f), currentScale(1.0f), startScale(1.0f),
      flippedBack(0)
{
}

} // namespace zq
