/*
 * Steps a particle system through fixed time steps and compares its emissions, particles and
 * bounds with values worked out by hand. A test starts from a common set of keys, replaces the few
 * it is about with withKey, and builds the system from the resulting description. Some tests keep
 * the description and change it directly, since the system shares it instead of holding its own.
 * Those that follow a single particle let emitOne make it and read it through onlyParticle, so
 * emitOne has to come first. Steps are mostly binary fractions such as 0.5 or 0.0625, which lets
 * many checks ask for exact equality.
 */
#include "hgr/ParticleSystem.h"

#include "../gr/MathPrinters.h"
#include "ParticleFiles.h"
#include "lang/Float.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace
{

using Description = hgr::ParticleSystem::Description;
using hgr::ParticleSystem;
using test::withKey;

// The expected numbers below rest on these keys: two emissions a second, a start size of 0.5, four
// texture frames, no life time for emissions or particles, and kill NONE for a full system.
// Changing one of them shifts results in tests that never mention it.
const auto stillKeys = test::stillParticleKeys;
const auto describe = test::describeParticles;

// The step dt already ages and moves the new particle, so callers count it as the first step of
// its life. The function has to return void because ASSERT_EQ leaves it with a plain return, which
// ends this helper but not the calling test.
void emitOne(ParticleSystem& system, float dt)
{
    test::emitOneParticle(system, dt);
    ASSERT_EQ(system.particles(), 1);
}

// Indexes without a check, so one emission with one particle must exist. The result refers into
// the system's own storage and must not be used once the particle has been removed.
const ParticleSystem::Particle& onlyParticle(const ParticleSystem& system)
{
    return system.emissions()[0].particles[0];
}

// Three steps reach 1.5 s, short of the delay of 2. The clock runs on meanwhile, but nothing
// gathers towards an emission.
TEST(ParticleSimulation, StaysIdleUntilItsTimeReachesTheDelay)
{
    ParticleSystem system(describe(stillKeys()).ptr());
    system.setDelay(2.0f);
    for (int step = 1; step <= 3; ++step)
    {
        system.update(0.5f);
        EXPECT_FLOAT_EQ(system.time(), 0.5f * step);
        EXPECT_EQ(system.emissions().size(), 0);
        EXPECT_EQ(system.emissionAccumulator(), 0.0f);
        EXPECT_EQ(system.timeSinceRender(), -lang::Float::MAX_VALUE);
    }
    // The time now equals the delay exactly, and that is enough to start. The whole step counts: 2
    // a second times 0.5 s makes one emission.
    system.update(0.5f);
    EXPECT_EQ(system.emissions().size(), 1) << "CONSTANT 2 over half a second starts one emission";
}

TEST(ParticleSimulation, EmissionsStartAsTheirRateGathers)
{
    lang::Ptr<Description> d =
        describe(withKey(withKey(stillKeys(), "systemRate", "CONSTANT 3"), "systemMaxEmissions", "10"));
    ParticleSystem system(d.ptr());
    // Each step adds 3 * 0.1 = 0.3, giving 0.3, 0.6, 0.9 and then 1.2. The fourth step starts one
    // emission and leaves 0.2 in the accumulator.
    const int expected[] = {0, 0, 0, 1};
    for (const int count : expected)
    {
        system.update(0.1f);
        EXPECT_EQ(system.emissions().size(), count) << "after " << system.time() << " s";
    }
    EXPECT_NEAR(system.emissionAccumulator(), 0.2f, 1e-5f);

    // A long step brings at most the limit of emissions due; the rest are not kept for later.
    d->systemRate.setConstant(1000.0f);
    ParticleSystem flooded(d.ptr());
    flooded.update(1.0f);
    EXPECT_EQ(flooded.emissions().size(), 10);
    EXPECT_EQ(flooded.emissionAccumulator(), 0.0f);
    flooded.update(1.0f);
    EXPECT_EQ(flooded.emissions().size(), 10) << "kill NONE starts none in a full system";
    // An emission is aged in the same update that starts it, so the first step of 1 s counts as
    // well as the second.
    EXPECT_EQ(flooded.emissions()[0].age, 2.0f);
}

// At two emissions a second each step of 0.5 s brings one. A stop time of 0 prevents even the
// first, a negative one never stops, and 1.5 lets the steps ending at 0.5 and 1.0 start theirs
// while the one ending at 1.5 no longer does.
TEST(ParticleSimulation, StopTimeEndsTheStartOfEmissions)
{
    struct Case
    {
        const char* stopTime;
        int emissions;
    };
    for (const Case& c : {Case{"CONSTANT 0", 0}, Case{"CONSTANT -1", 4}, Case{"CONSTANT 1.5", 2}})
    {
        ParticleSystem system(describe(withKey(stillKeys(), "systemStopTime", c.stopTime)).ptr());
        for (int step = 0; step < 4; ++step)
        {
            system.update(0.5f);
        }
        EXPECT_EQ(system.emissions().size(), c.emissions) << c.stopTime;
    }
}

TEST(ParticleSimulation, OldestKillRestartsTheOnlyEmissionInPlace)
{
    lang::Ptr<Description> d = describe(
        withKey(withKey(withKey(stillKeys(), "systemMaxEmissions", "1"), "systemLimitKill", "OLDEST"),
                "emissionRate", "CONSTANT 5"));
    ParticleSystem system(d.ptr());
    // Two emissions fall due at once with room for one. Only an emission that has already aged can
    // be replaced, so the second does not push out the first, which was born in this very step.
    system.update(1.0f);
    ASSERT_EQ(system.emissions().size(), 1) << "the second due emission finds no emission older than 0";
    EXPECT_EQ(system.emissions()[0].age, 1.0f);
    EXPECT_EQ(system.particles(), 5);

    // One more emission falls due and the present one is now 1 s old, so it gives way. The
    // restarted emission gathers 5 * 0.5 = 2.5 particles, of which 2 are born; had the old ones
    // stayed there would be 7.
    system.update(0.5f);
    ASSERT_EQ(system.emissions().size(), 1);
    EXPECT_EQ(system.emissions()[0].age, 0.5f) << "restarted, then aged by the step";
    EXPECT_EQ(system.particles(), 2) << "its particles went with the restart";
    EXPECT_EQ(onlyParticle(system).age, 0.5f);
}

TEST(ParticleSimulation, FullEmissionWithoutKillKeepsItsParticlesAndLosesTheDueOnes)
{
    lang::Ptr<Description> d = describe(
        withKey(withKey(withKey(stillKeys(), "emissionMaxParticles", "4"), "emissionLimitKill", "NONE"),
                "emissionRate", "CONSTANT 10"));
    d->systemMaxEmissions = 1;
    ParticleSystem system(d.ptr());
    // Ten particles fall due and four fit. Both updates are whole seconds, so an age of 2 on all
    // four afterwards proves that they are still the first ones.
    system.update(1.0f);
    ASSERT_EQ(system.particles(), 4);
    system.update(1.0f);
    EXPECT_EQ(system.particles(), 4);
    for (const ParticleSystem::Particle& p : system.emissions()[0].particles)
    {
        EXPECT_EQ(p.age, 2.0f) << "none was replaced";
    }
    // The particles that found no room must not pile up here, or they would all burst out as soon
    // as some place became free.
    EXPECT_LT(system.emissions()[0].particleAccumulator, 1.0f);
}

TEST(ParticleSimulation, ParticleIsRemovedByTheFirstUpdateAfterItsLifeEnds)
{
    // Equal ends make the range yield exactly 1, so this also covers a life time that is given as
    // RANGE.
    ParticleSystem system(describe(withKey(stillKeys(), "particleLifeTime", "RANGE 1 1")).ptr());
    emitOne(system, 0.25f);
    // These steps bring the age to 0.5, 0.75 and 1.0. Quarters are exact in binary, so the last
    // one meets the life time precisely and the particle is still there; the next update removes
    // it.
    for (int step = 2; step <= 4; ++step)
    {
        system.update(0.25f);
        EXPECT_EQ(system.particles(), 1) << "age " << 0.25f * step;
    }
    system.update(0.25f);
    EXPECT_EQ(system.particles(), 0);
    EXPECT_EQ(system.emissions().size(), 1) << "an emission without life time stays";
}

// The boundary is the same as for particles: at age 1.0 the emission remains, and the following
// update removes it. Its particle has no life time of its own and disappears only because its
// emission does.
TEST(ParticleSimulation, EmissionLifeTimeRemovesItWithItsParticles)
{
    ParticleSystem system(describe(withKey(stillKeys(), "emissionLifeTime", "CONSTANT 1")).ptr());
    emitOne(system, 0.5f);
    system.update(0.5f);
    EXPECT_EQ(system.emissions().size(), 1);
    system.update(0.5f);
    EXPECT_EQ(system.emissions().size(), 0);
    EXPECT_EQ(system.particles(), 0);
}

// LOOP goes on by one frame at each period end and wraps from 3 to 0. LIFE follows the share of
// life that has passed: with a life of 1 s it is still at frame 0 when the period ends at age
// 0.25, and shows frame 1 at 0.375. Without a life time there is no such share, and the frame
// stays 0.
TEST(ParticleSimulation, FramesFollowTheAnimation)
{
    struct Case
    {
        const char* animation;
        const char* frameRate;
        const char* lifeTime;
        std::vector<int> frames;
    };
    // Steps of 1/16 s: at 8 frames a second a frame period ends in every second step.
    const Case cases[] = {
        {"LOOP", "8", "CONSTANT -1", {0, 1, 1, 2, 2, 3, 3, 0, 0}},
        {"LOOP", "0", "CONSTANT -1", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"LIFE", "8", "CONSTANT 1", {0, 0, 0, 0, 0, 1, 1, 1, 1}},
        {"LIFE", "8", "CONSTANT -1", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        ParticleSystem system(describe(withKey(withKey(withKey(stillKeys(), "textureAnimation", c.animation),
                                                       "textureFrameRate", c.frameRate),
                                               "particleLifeTime", c.lifeTime))
                                  .ptr());
        emitOne(system, 0.0625f);
        // The first entry is the frame after the birth step, so the loop below starts at 1 and
        // makes one update fewer than there are expected frames.
        std::vector<int> frames{onlyParticle(system).frame};
        for (size_t step = 1; step < c.frames.size(); ++step)
        {
            system.update(0.0625f);
            frames.push_back(onlyParticle(system).frame);
        }
        EXPECT_EQ(frames, c.frames) << c.animation << " at " << c.frameRate << ", life " << c.lifeTime;
    }
}

TEST(ParticleSimulation, RandomFramesStayInTheGridAndKeepTheirBirthFrameWithoutARate)
{
    // Seeds the drand48 family, so that numbers drawn from it repeat from run to run and the check
    // that every frame turns up does not depend on luck.
    srand48(7);
    ParticleSystem changing(
        describe(withKey(withKey(stillKeys(), "textureAnimation", "RANDOM"), "textureFrames", "16")).ptr());
    // The limit changes after the constructor has already reserved storage, hence the reset before
    // the first update.
    changing.description()->emissionMaxParticles = 64;
    changing.reset();
    std::vector<bool> seen(16, false);
    changing.description()->systemRate.setConstant(10.0f);
    // 640 a second over 0.1 s is 64 particles, enough to fill an emission in a single step and
    // give the 16 frames many chances to appear.
    changing.description()->emissionRate.setConstant(640.0f);
    for (int step = 0; step < 20; ++step)
    {
        changing.update(0.1f);
        for (const ParticleSystem::Emission& emission : changing.emissions())
        {
            for (const ParticleSystem::Particle& p : emission.particles)
            {
                // Both range checks are fatal because the frame is used as an index into seen
                // right after them.
                ASSERT_GE(p.frame, 0);
                ASSERT_LT(p.frame, 16);
                seen[p.frame] = true;
            }
        }
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 16);

    ParticleSystem kept(
        describe(withKey(withKey(withKey(stillKeys(), "textureAnimation", "RANDOM"), "textureFrames", "16"),
                         "textureFrameRate", "0"))
            .ptr());
    emitOne(kept, 0.1f);
    const int birthFrame = onlyParticle(kept).frame;
    for (int step = 0; step < 10; ++step)
    {
        kept.update(0.1f);
        EXPECT_EQ(onlyParticle(kept).frame, birthFrame);
    }
}

// The grid is square: 16 frames make 4 by 4 cells of 0.25, and frame 5 lies in the second row and
// second column, at (0.25, 0.25). Offsets are stored as u, v pairs, so frame n begins at index 2 *
// n. The values are binary fractions and compare exactly.
TEST(ParticleSimulation, FrameGridRunsLeftToRightThenDown)
{
    struct Case
    {
        int frames;
        int frame;
        float u, v, cell;
    };
    for (const Case& c : {Case{16, 5, 0.25f, 0.25f, 0.25f}, Case{64, 9, 0.125f, 0.125f, 0.125f},
                          Case{4, 3, 0.5f, 0.5f, 0.5f}, Case{1, 0, 0.0f, 0.0f, 1.0f}})
    {
        lang::Ptr<Description> d = describe(stillKeys());
        d->textureFrames = c.frames;
        // The frame count was changed after the description was built, so constructing the system
        // has to work the grid out anew in the shared description.
        ParticleSystem system(d.ptr());
        ASSERT_EQ(d->frameOffsets.size(), 2 * c.frames);
        EXPECT_EQ(d->frameCellSize, c.cell) << c.frames;
        EXPECT_EQ(d->frameOffsets[2 * c.frame], c.u) << c.frames;
        EXPECT_EQ(d->frameOffsets[2 * c.frame + 1], c.v) << c.frames;
    }
    // Never checked: no frames, no grid and nothing to divide by.
    lang::Ptr<Description> d = describe(withKey(stillKeys(), "textureFrameRate", "8"));
    d->textureFrames = 0;
    ParticleSystem system(d.ptr());
    emitOne(system, 0.25f);
    // At 8 frames a second this step spans two frame periods, so a change of frame falls due while
    // the frame count is 0.
    system.update(0.25f);
    EXPECT_EQ(onlyParticle(system).frame, 0);
}

// The velocity is updated before the position: -9.8 * 0.1 = -0.98, then -0.98 * 0.1 = -0.098.
// Moving first would leave the newborn particle at 0 after this step.
TEST(ParticleSimulation, GravityPullsAlongWorldY)
{
    ParticleSystem system(describe(withKey(stillKeys(), "gravity", "-9.8")).ptr());
    emitOne(system, 0.1f);
    const ParticleSystem::Particle& p = onlyParticle(system);
    EXPECT_NEAR(p.velocity.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.velocity.y, -0.98f, 1e-6f);
    EXPECT_NEAR(p.velocity.z, 0.0f, 1e-6f);
    EXPECT_NEAR(p.position.y, -0.098f, 1e-6f);
}

// The three positions add up to (2, 3, 3). Wind and parent velocity make up the velocity (0.5, 0,
// 2) directly, not as accelerations, and half a second of it leads to (2.25, 3, 4). The bound
// extends by the whole size on each side, not by half of it.
TEST(ParticleSimulation, BirthPlacesParticlesInTheWorldWithWindAndTheCarriersVelocity)
{
    ParticleSystem system(describe(withKey(withKey(withKey(stillKeys(), "emissionPosition", "POINT 0 1 0"),
                                                   "particleStartPosition", "POINT 1 0 0"),
                                           "wind", "0.5 0 0"))
                              .ptr());
    system.setPosition(math::float3(1, 2, 3));
    system.setParentVelocity(math::float3(0, 0, 2));
    emitOne(system, 0.5f);
    const ParticleSystem::Particle& p = onlyParticle(system);
    EXPECT_EQ(p.velocity, math::float3(0.5f, 0, 2));
    EXPECT_EQ(p.position, math::float3(2.25f, 3, 4));
    EXPECT_EQ(system.boundMin(), math::float3(1.75f, 2.5f, 3.5f)) << "the full size of 0.5 around it";
    EXPECT_EQ(system.boundMax(), math::float3(2.75f, 3.5f, 4.5f));
}

TEST(ParticleSimulation, SizeRotationColourAndAlphaMoveLinearlyOverLife)
{
    ParticleSystem system(
        describe(withKey(withKey(withKey(withKey(stillKeys(), "particleLifeTime", "CONSTANT 2"),
                                         "particleEndSize", "CONSTANT 2"),
                                 "particleSpriteStartRotationSpeed", "CONSTANT 90"),
                         "particleSpriteEndRotationSpeed", "CONSTANT 180"))
            .ptr());
    emitOne(system, 0.5f);
    // The age is now 1.5 of 2, so three quarters of each change are done. The size is 0.5 + 1.5 *
    // 0.75 = 1.625 and the third colour channel 0.25 + 0.75 * 0.75 = 0.8125. The spin gains (180 -
    // 90) / 2 = 45 degrees a second each second, reaching 157.5, and is kept in radians.
    system.update(1.0f);
    const ParticleSystem::Particle& p = onlyParticle(system);
    EXPECT_FLOAT_EQ(p.size, 0.5f + 1.5f * 0.75f);
    EXPECT_NEAR(p.color[0], 0.25f, 1e-6f);
    EXPECT_NEAR(p.color[1], 0.125f, 1e-6f);
    EXPECT_NEAR(p.color[2], 0.8125f, 1e-6f);
    EXPECT_NEAR(p.alpha, 0.25f, 1e-6f);
    EXPECT_NEAR(p.rotationSpeed, (90.0f + 45.0f * 1.5f) * 0.017453292f, 1e-5f);

    // A particle that never dies keeps its start colour; one of no life changes neither size nor spin.
    ParticleSystem undying(describe(withKey(stillKeys(), "particleEndAlpha", "CONSTANT 0")).ptr());
    emitOne(undying, 0.5f);
    undying.update(1.0f);
    EXPECT_EQ(onlyParticle(undying).color[2], 0.25f);
    EXPECT_EQ(onlyParticle(undying).alpha, 1.0f);

    // A life of 0 would be the divisor for the speeds of change, so they have to come out as
    // exactly 0 and not as infinity or NaN.
    ParticleSystem lifeless(describe(withKey(withKey(withKey(stillKeys(), "particleLifeTime", "CONSTANT 0"),
                                                     "particleEndSize", "CONSTANT 2"),
                                             "particleSpriteEndRotationSpeed", "CONSTANT 90"))
                                .ptr());
    emitOne(lifeless, 0.5f);
    const ParticleSystem::Particle& q = onlyParticle(lifeless);
    EXPECT_EQ(q.sizeSpeed, 0.0f);
    EXPECT_EQ(q.size, 0.5f);
    EXPECT_EQ(q.rotationAcceleration, 0.0f);
    EXPECT_EQ(q.alpha, 1.0f);
}

// The time since drawing starts at the lowest float, where adding 5 s makes no difference. Ten
// steps of 0.5 s must therefore all count, and the first emission, started in the first step, is 5
// s old.
TEST(ParticleSimulation, UndrawnSystemPausesOnlyOnceItWasDrawn)
{
    // Never drawn since the restart: the time since drawing stays far below a second.
    lang::Ptr<Description> d = describe(withKey(stillKeys(), "emissionRate", "CONSTANT 4"));
    ParticleSystem system(d.ptr());
    for (int step = 0; step < 10; ++step)
    {
        system.update(0.5f);
    }
    EXPECT_EQ(system.emissions()[0].age, 5.0f);
}

// With the minimum above the maximum, growing the bound by a first point yields just that point.
// Callers have to recognise this state before they take a size or centre from it.
TEST(ParticleSimulation, EmptySystemReportsAnInvertedBound)
{
    ParticleSystem system(describe(withKey(stillKeys(), "systemRate", "CONSTANT 0")).ptr());
    system.update(0.1f);
    EXPECT_EQ(system.boundMin(), math::float3(1e10f, 1e10f, 1e10f));
    EXPECT_EQ(system.boundMax(), math::float3(-1e10f, -1e10f, -1e10f));
}

TEST(ParticleSimulation, CopySharesTheDescriptionAndStartsAfresh)
{
    lang::Ptr<Description> d = describe(stillKeys());
    ParticleSystem source(d.ptr());
    source.setDelay(0.5f);
    source.setParentVelocity(math::float3(1, 0, 0));
    source.setUserNormal(math::float3(1, 0, 0));
    // Gives the source a running clock and live emissions, so that the zeros found in the copy
    // below show a fresh start and not merely an idle source.
    source.update(2.0f);
    ASSERT_GT(source.emissions().size(), 0);

    const lang::Ptr<hgr::Node> copy = source.clone();
    ASSERT_EQ(copy->classId(), hgr::Node::NODE_PARTICLESYSTEM);
    const ParticleSystem& system = static_cast<const ParticleSystem&>(*copy);
    EXPECT_EQ(system.description(), d.ptr());
    // The three holders are d, the source and the copy; a duplicated description would leave the
    // count at 2.
    EXPECT_EQ(d->referenceCount(), 3);
    EXPECT_EQ(system.delay(), 0.5f);
    EXPECT_EQ(system.parentVelocity(), math::float3(1, 0, 0));
    EXPECT_EQ(system.userNormalBasis().column(2), source.userNormalBasis().column(2));
    EXPECT_NE(system.userNormalBasis().column(2), math::float3(0, 1, 0)) << "not the description's default";
    EXPECT_EQ(system.emissions().size(), 0);
    EXPECT_EQ(system.time(), 0.0f);
    EXPECT_EQ(system.timeSinceRender(), -lang::Float::MAX_VALUE);
    EXPECT_EQ(system.primitive(), nullptr);

    // Restarting also drops a normal set by the user, whereas cloning keeps it.
    source.restart();
    EXPECT_EQ(source.emissions().size(), 0);
    EXPECT_EQ(source.userNormalBasis().column(2), math::float3(0, 1, 0)) << "the restart takes the default";
}

// Both limits are reached in the first update, and the second must then work within the same
// memory. Comparing the addresses before and after shows that neither the emissions nor the
// particles of the first one were moved to a new allocation.
TEST(ParticleSimulation, ReservedStorageServesEveryLaterEmissionAndParticle)
{
    lang::Ptr<Description> d = describe(withKey(stillKeys(), "emissionRate", "CONSTANT 1000"));
    ParticleSystem system(d.ptr());
    ASSERT_GE(system.emissions().capacity(), d->systemMaxEmissions);
    d->systemRate.setConstant(100.0f);
    system.update(1.0f);
    ASSERT_EQ(system.emissions().size(), d->systemMaxEmissions);
    const ParticleSystem::Emission* storage = system.emissions().data();
    const ParticleSystem::Particle* particles = system.emissions()[0].particles.data();
    system.update(1.0f);
    EXPECT_EQ(system.emissions().data(), storage);
    EXPECT_EQ(system.emissions()[0].particles.data(), particles);
    EXPECT_EQ(system.particles(), d->systemMaxEmissions * d->emissionMaxParticles);
}

} // namespace
