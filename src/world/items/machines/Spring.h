#pragma once

#include "world/items/GameItem.h"

namespace zq
{

// A spring of two plates on a slide. The plates' joint takes only stiffness and damping, so the record
// keeps the frequency the spring was last tuned to.
struct Spring
{
    GameItem head;
    // Hz; 0 until the plates are joined in the simulation.
    float frequency;
};

} // namespace zq
