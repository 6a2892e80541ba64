/*
 * Restarts a sparkle effect from its default state, so that nothing of an earlier burst remains.
 */
#include "play/SparkleEffectUtils.h"

namespace zq
{

void SparkleEffectUtils::Start(SparkleEffect& effect, const Vec2& position)
{
    effect = SparkleEffect();
    effect.active = 1;
    for (SparkleParticle& particle : effect.particles)
    {
        particle.position = position;
        particle.alpha = 1.0f;
    }
}

} // namespace zq
