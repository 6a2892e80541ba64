#pragma once

#include "play/toolbox/Toolbox.h"
#include "play/toolbox/ToolboxAnimationState.h"

namespace zq
{

// Advances the pop-in of the toolbox's slots, once a frame.
class ToolboxAnimationUtils
{
public:
    // Nothing starts the pop-in yet, so there is nothing to advance so far.
    static void Update(float dt, ToolboxAnimationState& state, Toolbox& toolbox);
};

} // namespace zq
