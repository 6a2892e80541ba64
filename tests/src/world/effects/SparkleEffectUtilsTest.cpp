/*
 * A sparkle burst is followed from its start through two updates: particles appear close to the
 * given point within fixed ranges, then drift, fall and fade.
 */
#include "world/effects/SparkleEffectUtils.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zq
{
namespace
{

TEST(Sparkles, BurstsFlyApartWithinTheirRanges)
{
    SparkleEffect effect = {};
    SparkleEffectUtils::Start(effect, {1.0f, 1.0f});
    EXPECT_EQ(effect.active, 1);
    for (const SparkleParticle& p : effect.particles)
    {
        EXPECT_NEAR(p.position.x, 1.0f, 0.0101f);
        EXPECT_NEAR(p.position.y, 1.0f, 0.0101f);
        EXPECT_LE(std::fabs(p.velocity.x), 0.5f);
        EXPECT_GE(p.size, 0.01f);
        EXPECT_LE(p.size, 0.03f);
        EXPECT_GE(p.life, 0.4f);
        EXPECT_LE(p.life, 0.8f);
        EXPECT_FLOAT_EQ(p.alpha, 1.0f);
    }
    // Copied by value, because Update changes the particles in place and the expected numbers need
    // the old velocity and life.
    const SparkleParticle before = effect.particles[0];
    SparkleEffectUtils::Update(0.2f, effect);
    const SparkleParticle& after = effect.particles[0];
    EXPECT_NEAR(after.position.x, before.position.x + 0.2f * before.velocity.x, 1e-6f);
    EXPECT_NEAR(after.velocity.y, before.velocity.y - 0.2f, 1e-6f);
    EXPECT_NEAR(after.alpha, 1.0f - 0.2f / before.life, 1e-6f);
    // 1.2 seconds have passed by now, beyond the longest life of 0.8, so alpha must stop at zero.
    SparkleEffectUtils::Update(1.0f, effect);
    EXPECT_FLOAT_EQ(effect.particles[0].alpha, 0.0f);
}

} // namespace
} // namespace zq
