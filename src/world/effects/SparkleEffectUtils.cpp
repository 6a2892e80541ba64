/*
 * Scatters a burst of sparkles around a point, then moves, spins and fades them by elapsed time.
 * Start gives every particle fresh random values and sets active; Update advances the same
 * particles and leaves active as it is. Start has to come first, because Update divides by the
 * life it draws.
 */
#include "world/effects/SparkleEffectUtils.h"

#include "world/base/math/GameMath.h"
#include "world/effects/EffectTunings.h"

#include <algorithm>

namespace zq
{

namespace
{

// Metres per second squared.
const float Gravity = 1.0f;

} // namespace

void SparkleEffectUtils::Start(SparkleEffect& effect, const Vec2& position)
{
    // One generator serves the whole loop; seeding one per particle would repeat the same values
    // within a millisecond.
    Random random = EffectTunings::ClockSeededRandom();
    effect.active = 1;
    for (SparkleParticle& particle : effect.particles)
    {
        particle.position = {position.x + random.GetFloat(EffectTunings::SparklePositionOffset),
                             position.y + random.GetFloat(EffectTunings::SparklePositionOffset)};
        particle.velocity = {random.GetFloat(EffectTunings::SparkleVelocity),
                             random.GetFloat(EffectTunings::SparkleVelocity)};
        particle.angle = random.GetFloat(0.0f, Pi);
        particle.size = random.GetFloat(EffectTunings::SparkleSize);
        particle.alpha = 1.0f;
        particle.angularVelocity = random.GetFloat(EffectTunings::SparkleAngularVelocity);
        particle.life = random.GetFloat(EffectTunings::SparkleLife);
        particle.age = 0.0f;
    }
}

void SparkleEffectUtils::Update(float dt, SparkleEffect& effect)
{
    for (SparkleParticle& particle : effect.particles)
    {
        particle.age += dt;
        // The position moves by the old velocity, before gravity changes it below.
        particle.position.x += dt * particle.velocity.x;
        particle.position.y += dt * particle.velocity.y;
        particle.velocity.y -= dt * Gravity;
        particle.angle += dt * particle.angularVelocity;
        // Age 0.2 of life 0.4 gives 0.5. The clamp holds alpha at 0 once age passes life, though
        // the particle keeps moving.
        particle.alpha = std::min(std::max(1.0f - particle.age / particle.life, 0.0f), 1.0f);
    }
}

} // namespace zq
