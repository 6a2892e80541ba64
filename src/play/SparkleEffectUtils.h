#pragma once

#include "play/SparkleEffect.h"
#include "world/base/Vec2.h"

namespace zq
{

// Sparkle bursts of collected goal stars.
class SparkleEffectUtils
{
public:
    // Every particle starts at the position, fully visible.
    static void Start(SparkleEffect& effect, const Vec2& position);
};

} // namespace zq
