/*
 * Zeroes the whole pop-in state, delays and times included.
 */
#include "play/toolbox/ToolboxAnimationState.h"

namespace zq
{

ToolboxAnimationState::ToolboxAnimationState() : running(0), entries() {}

} // namespace zq
