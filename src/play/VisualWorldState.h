#pragma once

#include "play/SparkleEffect.h"

#include <cstdint>

namespace zq
{

// Presentation state beside the simulated world, which never influences it: the sparkle bursts of
// collected goal stars.
struct VisualWorldState
{
    static constexpr int MaxSparkleEffects = 4;

    // Bursts started so far; the next one starts in the slot of this index.
    int32_t sparkleEffectCount;
    SparkleEffect sparkleEffects[MaxSparkleEffects];

    VisualWorldState();
};

} // namespace zq
