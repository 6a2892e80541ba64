#pragma once

#include "world/GameItem.h"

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
