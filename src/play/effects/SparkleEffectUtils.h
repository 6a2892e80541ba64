#pragma once

#include "play/resources/GameResources.h"
#include "world/base/Vec2.h"
#include "world/records/ParticleVertex.h"
#include "world/records/SparkleEffect.h"

#include <cstdint>

namespace zq
{

// The sparkle burst where a goal star was collected: particles that fly apart, fall slowly and fade.
class SparkleEffectUtils
{
public:
    static void Start(SparkleEffect& effect, const Vec2& position);
    // Every particle, whether the burst is active or not; faded particles stay, at alpha 0.
    static void Update(float dt, SparkleEffect& effect);
    // One quad per particle, the first vertex numbered firstIndex.
    static void GetGeometry(SparkleVertex* vertices, uint16_t* indices, int firstIndex,
                            const SparkleEffect& effect, const GameResources& resources);
};

} // namespace zq
