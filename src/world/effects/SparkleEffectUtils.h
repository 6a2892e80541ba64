#pragma once

#include "world/base/math/Vec2.h"
#include "world/records/SparkleEffect.h"

namespace zq
{

// The sparkle burst where a goal star was collected: particles that fly apart, fall slowly and fade.
class SparkleEffectUtils
{
public:
    static void Start(SparkleEffect& effect, const Vec2& position);
    // Every particle, whether the burst is active or not; faded particles stay, at alpha 0.
    static void Update(float dt, SparkleEffect& effect);
};

} // namespace zq
