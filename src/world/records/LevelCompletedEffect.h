#pragma once

#include "world/records/ConfettiEffect.h"

#include <cstdint>

namespace zq
{

// The cheer and the confetti when a level is completed.
struct LevelCompletedEffect
{
    // The controller waits for it before the completion sequence; the simulation's touches skip it.
    uint8_t running;
    uint8_t cheerPlayed;
    ConfettiEffect confetti;
};

} // namespace zq
