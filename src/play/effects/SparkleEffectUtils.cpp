/*
 * Runs one burst of sparkles held in a fixed particle array. Start gives each particle random
 * values around a position, Update steps them, and GetGeometry turns them into quads. The active
 * flag is set here but not consulted or cleared, so the caller chooses which bursts to update and
 * draw.
 */
#include "play/effects/SparkleEffectUtils.h"

#include "play/effects/EffectTunings.h"
#include "play/effects/ParticleQuadUtils.h"
#include "world/base/GameMath.h"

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
    Random random = EffectTunings::ClockSeededRandom();
    effect.active = 1;
    for (SparkleParticle& particle : effect.particles)
    {
        // The two coordinates are drawn separately, as are those of the velocity, so the particles
        // spread over a square.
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
        // The position moves with the velocity from before this step's gravity: with dt 0.1 and an
        // upward speed of 0.5, y rises by 0.05 and the speed drops to 0.4.
        particle.position.x += dt * particle.velocity.x;
        particle.position.y += dt * particle.velocity.y;
        particle.velocity.y -= dt * Gravity;
        particle.angle += dt * particle.angularVelocity;
        // Age 0.5 of a life of 2 gives 0.75. The clamp holds alpha at 0 after the life ends, which
        // the conversion to a byte in GetGeometry relies on.
        particle.alpha = std::min(std::max(1.0f - particle.age / particle.life, 0.0f), 1.0f);
    }
}

void SparkleEffectUtils::GetGeometry(SparkleVertex* vertices, uint16_t* indices, int firstIndex,
                                     const SparkleEffect& effect, const GameResources& resources)
{
    const ParticleQuadUtils::TexCoords coords = ParticleQuadUtils::GetTexCoords(resources);
    for (int i = 0; i < SparkleEffect::ParticleCount; ++i)
    {
        const SparkleParticle& particle = effect.particles[i];
        const uint8_t alpha = static_cast<uint8_t>(255.0f * particle.alpha);
        // The pointers already stand at this burst's part of the buffers, while index values count
        // from the start of the vertex buffer: with firstIndex 40, particle 2 uses vertices 48 to
        // 51.
        ParticleQuadUtils::Write(vertices + 4 * i, indices + 6 * i, firstIndex + 4 * i, particle.position,
                                 particle.size, particle.angle,
                                 ParticleQuadUtils::PackColour(254, 254, 128, alpha), coords);
    }
}

} // namespace zq
