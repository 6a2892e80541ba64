/*
 * Simulates confetti in the effect's fixed arrays of bursts and particles. Starting a burst only
 * queues it with a random delay; the update counts the delays down, turns due bursts into
 * particles, then moves and fades them until they land. The geometry step follows an update and
 * turns the present particles into quads. StartBurst appends to what the effect holds, so the
 * counts must be valid beforehand, whereas Start sets both counts anew.
 */
#include "play/effects/ConfettiEffectUtils.h"

#include "play/effects/ParticleQuadUtils.h"
#include "world/base/Field.h"
#include "world/base/math/GameMath.h"
#include "world/effects/EffectTunings.h"

#include <algorithm>

namespace zq
{

namespace
{

const float FloorLine = -0.008f;
const int GapBackground = 3;
const float GapLeft = 1.27875f;
const float GapRight = 2.13125f;
// Pieces in the opening shower, indexed by the star count: two stars give 300.
const int AmbientCounts[4] = {150, 220, 300, 400};
const int AmbientBurstParticles = 100;
const Range AmbientBurstX = {0.5f, 2.91f};
const Range AmbientBurstY = {0.7f, 2.0f};

uint32_t Colour(uint8_t alpha)
{
    return ParticleQuadUtils::PackColour(254, 254, 128, alpha);
}

// Everything but the position.
ConfettiParticle NewParticle(const Vec2& position, Random& random)
{
    ConfettiParticle particle;
    particle.position = position;
    particle.size = random.GetFloat(EffectTunings::ConfettiSize);
    particle.colour = Colour(255);
    particle.angle = random.GetFloat(0.0f, Pi);
    particle.landed = 0;
    particle.age = 0.0f;
    particle.life = random.GetFloat(EffectTunings::ConfettiLife);
    particle.angularVelocity = random.GetFloat(EffectTunings::ConfettiAngularVelocity);
    particle.velocity = {random.GetFloat(EffectTunings::ConfettiVelocity),
                         random.GetFloat(EffectTunings::ConfettiVelocity)};
    return particle;
}

// A full table drops the request silently, and a negative count is refused because it would index
// before the array.
void AddBurst(ConfettiEffect& effect, float delay, const Vec2& position, int count)
{
    if (effect.burstCount < 0 || effect.burstCount >= ConfettiEffect::MaxBursts)
    {
        return;
    }
    effect.bursts[effect.burstCount] = {delay, position, count};
    ++effect.burstCount;
}

// Appended after the present pieces, as many as there is room for.
void Spawn(ConfettiEffect& effect, const ConfettiBurst& burst, Random& random)
{
    const int room = ConfettiEffect::MaxParticles - effect.particleCount;
    // A burst is cut to the free places and not retried: with 30 left, a burst of 250 gives 30
    // pieces. A negative request gives none.
    const int count = std::min(std::max(burst.particleCount, 0), room);
    for (int i = 0; i < count; ++i)
    {
        const Vec2 position = {burst.position.x + random.GetFloat(EffectTunings::ConfettiBurstOffset),
                               burst.position.y + random.GetFloat(EffectTunings::ConfettiBurstOffset)};
        effect.particles[effect.particleCount + i] = NewParticle(position, random);
    }
    effect.particleCount += count;
}

bool IsOverGap(float x)
{
    return x > GapLeft && x < GapRight;
}

} // namespace

void ConfettiEffectUtils::StartBurst(ConfettiEffect& effect, Vec2 position)
{
    Random random = EffectTunings::ClockSeededRandom();
    AddBurst(effect, random.GetFloat(EffectTunings::ConfettiBurstDelay), position, BurstParticles);
}

void ConfettiEffectUtils::Start(ConfettiEffect& effect, int stars)
{
    Random random = EffectTunings::ClockSeededRandom();
    // Keeps the lookup within the four shower sizes and also sets the number of bursts, so three
    // stars give 400 pieces and six bursts.
    const int clamped = std::min(std::max(stars, 0), 3);
    effect.particleCount = AmbientCounts[clamped];
    for (int i = 0; i < effect.particleCount; ++i)
    {
        const Vec2 position = {random.GetFloat(0.0f, Field::Width),
                               random.GetFloat(EffectTunings::ConfettiAmbientHeight)};
        effect.particles[i] = NewParticle(position, random);
    }
    // Drops bursts still waiting from an earlier run before the new ones are queued.
    effect.burstCount = 0;
    for (int i = 0; i < 2 * clamped; ++i)
    {
        const Vec2 position = {random.GetFloat(AmbientBurstX), random.GetFloat(AmbientBurstY)};
        AddBurst(effect, random.GetFloat(EffectTunings::ConfettiBurstDelay), position, AmbientBurstParticles);
    }
}

void ConfettiEffectUtils::Update(float dt, ConfettiEffect& effect, int backgroundIndex)
{
    Random random = EffectTunings::ClockSeededRandom();
    const int bursts = std::min(std::max(effect.burstCount, 0), ConfettiEffect::MaxBursts);
    for (int i = 0; i < bursts; ++i)
    {
        ConfettiBurst& burst = effect.bursts[i];
        // A burst fires on the one update that takes its delay from above zero to zero or below.
        // It keeps its slot afterwards and is passed over.
        if (burst.delay > 0.0f)
        {
            burst.delay -= dt;
            if (burst.delay <= 0.0f)
            {
                Spawn(effect, burst, random);
            }
        }
    }

    const bool hasGap = backgroundIndex == GapBackground;
    // The count is read after the bursts have fired, so new pieces already move in this update.
    for (int i = 0; i < effect.particleCount; ++i)
    {
        ConfettiParticle& particle = effect.particles[i];
        if (particle.landed != 0)
        {
            continue;
        }
        // Taken before the move, so a piece that starts this step above the line still counts as
        // above it.
        const bool above = particle.position.y > FloorLine;
        particle.age += dt;
        // The share of life left. At age 1 of a life of 2 it is 0.5, which gives alpha 127 and
        // motion 0.75; pieces keep full speed until it falls below two thirds.
        const float k = 1.0f - particle.age / particle.life;
        // The test keeps a negative value out of the unsigned conversion, where the result would
        // be undefined.
        const uint8_t alpha = k >= 0.0f ? static_cast<uint8_t>(255.0f * k) : 0;
        const float motion = k >= 0.0f ? std::min(1.5f * k, 1.0f) : 0.0f;
        particle.position.x += dt * motion * particle.velocity.x;
        particle.position.y += dt * motion * particle.velocity.y;
        particle.angle += dt * particle.angularVelocity;
        particle.colour = Colour(alpha);
        // Motion is zero once life has run out, so the piece is put on the line at the x where it
        // expired. One over the gap or not above the line stays unlanded and goes on ageing at
        // alpha 0.
        if (k <= 0.0f && above && !(hasGap && IsOverGap(particle.position.x)))
        {
            particle.landed = 1;
            particle.position.y = FloorLine;
        }
    }
}

// Landed pieces are written too, so the buffers need four vertices and six indices for each
// particle counted.
void ConfettiEffectUtils::GetGeometry(ConfettiVertex* vertices, uint16_t* indices,
                                      const ConfettiEffect& effect, const GameResources& resources)
{
    const ParticleQuadUtils::TexCoords coords = ParticleQuadUtils::GetTexCoords(resources);
    for (int i = 0; i < effect.particleCount; ++i)
    {
        const ConfettiParticle& particle = effect.particles[i];
        ParticleQuadUtils::Write(vertices + 4 * i, indices + 6 * i, 4 * i, particle.position, particle.size,
                                 particle.angle, particle.colour, coords);
    }
}

} // namespace zq
