// One update of a particle system at its limits, 16 emissions of 512 particles, beside a plain loop that
// integrates as many particles the same way (ages, turns, sizes, colours, gravity, positions, frames and
// the bound box); the aim is to stay within 4 times the plain loop, and the ratio is printed after the run.
#include "hgr/ParticleSystem.h"
#include "hgr/ParticleSystemDescription.h"
#include "lang/Float.h"
#include "lang/Ptr.h"
#include "support/Ratio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{

using hgr::ParticleSystem;

// Sixteen emissions of 512 make 8192 particles. The fill check, the plain loop's vector and both
// item counts use this product, so a change here alters both benchmarks alike.
const int EMISSIONS = 16;
const int PARTICLES = 512;
const float STEP = 1.0f / 60.0f;
const float GRAVITY = -9.8f;
const int FRAMES = 4;
const float FRAME_RATE = 10.0f;

lang::Ptr<ParticleSystem::Description> fullDescription()
{
    lang::Ptr<ParticleSystem::Description> d = new ParticleSystem::Description();
    d->systemMaxEmissions = EMISSIONS;
    d->emissionMaxParticles = PARTICLES;
    // The rate is set far above what the limits can hold, so that one update is enough to fill the
    // system: 1e6 times a step of 1/60 is about 16,667, against 16 emissions and 512 particles in
    // each.
    d->systemRate.setConstant(1e6f);
    d->systemStopTime.setConstant(-1.0f);
    d->systemLifeTime.setConstant(-1.0f);
    d->emissionRate.setConstant(1e6f);
    d->emissionStopTime.setConstant(-1.0f);
    d->emissionLifeTime.setConstant(0.0f);
    d->emissionPosition.setBox(math::float3(-5, 0, -5), math::float3(5, 0, 5));
    // The timed loop counts a fixed number of particles per update, so none may run out while it
    // is running. The plain loop gives its particles the same life time of -1.
    d->particleLifeTime.setConstant(-1.0f);
    d->particleStartVelocity.setSphere(math::float3(0, 2, 0), 0.5f, 1.0f);
    d->particleStartPosition.setBox(math::float3(-1, -1, -1), math::float3(1, 1, 1));
    d->particleStartSize.setRange(0.2f, 0.4f);
    d->particleEndSize.setConstant(1.0f);
    d->particleStartAlpha.setConstant(1.0f);
    d->particleEndAlpha.setConstant(0.0f);
    d->particleStartColor.setPoint(math::float3(1, 0.5f, 0.25f));
    d->particleEndColor.setPoint(math::float3(0, 0, 1));
    d->particleSpriteElasticity.setConstant(0.0f);
    d->particleSpriteRotation.setRange(0, 360);
    d->particleSpriteStartRotationSpeed.setRange(-90, 90);
    d->particleSpriteEndRotationSpeed.setConstant(0.0f);
    d->gravity = GRAVITY;
    d->textureFrameRate = FRAME_RATE;
    d->textureFrames = FRAMES;
    d->textureAnimation = ParticleSystem::ANIMATION_LOOP;
    d->textureView = ParticleSystem::VIEW_CAMERAUP;
    d->emissionLimitKill = ParticleSystem::KILL_OLDEST;
    d->systemLimitKill = ParticleSystem::KILL_OLDEST;
    d->particleUpdateAlways = true;
    return d;
}

void BM_ParticleSystemUpdate(benchmark::State& state)
{
    // Fixes the sequence of the drand48 family, so that values drawn from it repeat from run to
    // run.
    srand48(7);
    // The description stays in hand because its rates are changed after the system has been built
    // from it.
    lang::Ptr<ParticleSystem::Description> d = fullDescription();
    ParticleSystem system(d.ptr());
    // This single update does all the emitting, so it has to run before the rates drop to zero.
    system.update(STEP);
    // Full now; from here on every update moves the same particles.
    d->systemRate.setConstant(0.0f);
    d->emissionRate.setConstant(0.0f);
    // The item count below is worked out from the constants and not from the system, so with fewer
    // than 8192 particles the rate per particle would come out too high.
    if (system.particles() != EMISSIONS * PARTICLES)
    {
        state.SkipWithError("the system did not fill");
        return;
    }
    for (auto _ : state)
    {
        system.update(STEP);
        // Using the bound box as a result keeps the compiler from treating it as unneeded work.
        benchmark::DoNotOptimize(system.boundMax());
    }
    state.SetItemsProcessed(state.iterations() * EMISSIONS * PARTICLES);
}
BENCHMARK(BM_ParticleSystemUpdate);

// The particle of the plain loop: what the system's update changes, and nothing else.
struct PlainParticle
{
    float age, lifeTime, rotation, size, sizeSpeed, rotationSpeed, rotationAcceleration;
    float color[3], colorSpeed[3], alpha, alphaSpeed;
    int frame;
    math::float3 velocity, position;
};

// Integrates the particles straight from a vector. Their state carries over from one iteration to
// the next, while the bound box is built anew each time.
void BM_PlainIntegrationLoop(benchmark::State& state)
{
    srand48(7);
    std::vector<PlainParticle> particles(EMISSIONS * PARTICLES);
    for (PlainParticle& p : particles)
    {
        // Fields not set below start at zero. Size, colour, alpha and rotation speed therefore
        // gain nothing per step, but their additions are still part of the loop's work.
        p = PlainParticle{};
        p.lifeTime = -1.0f;
        // drand48 gives values from 0 up to but not including 1, so sizes lie between 0.2 and 0.4,
        // the range the description uses.
        p.size = 0.2f + 0.2f * static_cast<float>(drand48());
        p.rotationSpeed = static_cast<float>(drand48());
        p.alpha = 1.0f;
        p.velocity = math::float3(0, 2, 0);
        p.position = math::float3(static_cast<float>(drand48()), 0, static_cast<float>(drand48()));
    }
    const float period = 1.0f / FRAME_RATE;
    for (auto _ : state)
    {
        // The box starts inside out, so that the first particle replaces both corners.
        math::float3 boxMin(1e10f, 1e10f, 1e10f);
        math::float3 boxMax(-1e10f, -1e10f, -1e10f);
        const float g = STEP * GRAVITY;
        for (PlainParticle& p : particles)
        {
            // The frame moves on when this step reaches the end of a period of 0.1 s. At age 0.09
            // the sum is about 0.107 and the frame changes; at 0.05 it is about 0.067 and it
            // stays. The test needs the age from before the step, so it precedes the addition. One
            // advance is enough because a step is shorter than a period.
            if (period <= std::fmod(p.age, period) + STEP)
            {
                p.frame = (p.frame + 1) % FRAMES;
            }
            p.age += STEP;
            p.rotation += STEP * p.rotationSpeed;
            p.size += STEP * p.sizeSpeed;
            p.rotationSpeed += STEP * p.rotationAcceleration;
            for (int c = 0; c < 3; ++c)
            {
                p.color[c] += STEP * p.colorSpeed[c];
            }
            p.alpha += STEP * p.alphaSpeed;
            // Gravity is added before the move, so the position uses the new speed: from 2, the
            // first step gives about 1.837 and raises y by about 0.031. The rotation, by contrast,
            // uses the speed from before its change.
            p.velocity.y += g;
            p.position += STEP * p.velocity;
            boxMax.x = std::max(boxMax.x, p.position.x + p.size);
            boxMax.y = std::max(boxMax.y, p.position.y + p.size);
            boxMax.z = std::max(boxMax.z, p.position.z + p.size);
            boxMin.x = std::min(boxMin.x, p.position.x - p.size);
            boxMin.y = std::min(boxMin.y, p.position.y - p.size);
            boxMin.z = std::min(boxMin.z, p.position.z - p.size);
        }
        benchmark::DoNotOptimize(boxMin);
        benchmark::DoNotOptimize(boxMax);
    }
    state.SetItemsProcessed(state.iterations() * EMISSIONS * PARTICLES);
}
BENCHMARK(BM_PlainIntegrationLoop);

// The two names must stay equal to the functions registered above, since BENCHMARK registers a
// function under its own name.
const bench::Ratio ratio("BM_ParticleSystemUpdate", "BM_PlainIntegrationLoop", 4.0);

} // namespace
