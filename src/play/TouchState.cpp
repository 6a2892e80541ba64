/*
 * Starts a touch with no body, no slingshot and no movement.
 */
#include "play/TouchState.h"

namespace zq
{

TouchState::TouchState()
    : bodyIndex(-1), target{0.0f, 0.0f}, dragVelocity{0.0f, 0.0f}, targetAngle(0.0f), ropeEnd{0.0f, 0.0f},
      slingshotIndex(-1)
{
}

} // namespace zq
