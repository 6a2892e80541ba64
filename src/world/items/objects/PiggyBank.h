#pragma once

#include "world/items/GameItem.h"

namespace zq
{

// A piggy bank that breaks on strong impacts.
struct PiggyBank
{
    GameItem head;
    // Seconds, for the short burst after breaking.
    float timeSinceBreaking;
};

} // namespace zq
