#pragma once

#include "play/toolbox/ToolboxAnimationState.h"
#include "world/records/Toolbox.h"

namespace zq
{

// The staggered pop-in of the toolbox's slots: each slot grows from nothing past its size and settles,
// a little after the one before it.
class ToolboxAnimationUtils
{
public:
    // Starts the pop-in: every slot at scale 0, slot i waiting 0.5 + 0.05 i seconds.
    static void Display(ToolboxAnimationState& state, Toolbox& toolbox);
    // Advances it, once a frame; a frame that finds no slot popping in ends it.
    static void Update(float dt, ToolboxAnimationState& state, Toolbox& toolbox);
};

} // namespace zq
