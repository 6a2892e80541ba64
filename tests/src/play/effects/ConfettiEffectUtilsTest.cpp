/*
 * Steps confetti by hand-picked times and checks when bursts go off, how pieces fade and land, and
 * how many a star count brings. The bursts wait in their own list and turn into particles during
 * Update, so a test starts or writes a burst, updates and then reads the particles.
 */
#include "play/effects/ConfettiEffectUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace zq
{
namespace
{

uint8_t AlphaOf(const ConfettiParticle& particle)
{
    // Copied in memory order, so that alpha is the fourth byte whatever the machine's byte order.
    uint8_t rgba[4];
    std::memcpy(rgba, &particle.colour, 4);
    return rgba[3];
}

TEST(Confetti, BurstsTwoHundredFiftyPiecesAfterItsDelay)
{
    auto effect = std::make_unique<ConfettiEffect>();
    effect->particleCount = 0;
    effect->burstCount = 0;
    ConfettiEffectUtils::StartBurst(*effect, {1.7f, 1.0f});
    ASSERT_EQ(effect->burstCount, 1);
    const float delay = effect->bursts[0].delay;
    EXPECT_GE(delay, 0.4f);
    EXPECT_LE(delay, 0.5f);
    EXPECT_EQ(effect->bursts[0].particleCount, 250);

    // Stops 0.01 s short of the delay; the next step of 0.02 s ends 0.01 s past it, so the burst
    // must go off in that step.
    ConfettiEffectUtils::Update(delay - 0.01f, *effect, 0);
    EXPECT_EQ(effect->particleCount, 0);
    ConfettiEffectUtils::Update(0.02f, *effect, 0);
    ASSERT_EQ(effect->particleCount, 250);
    for (int i = 0; i < effect->particleCount; ++i)
    {
        const ConfettiParticle& p = effect->particles[i];
        // Pieces start up to 0.3 m to the side and may have flown for 0.02 s at up to 3 m/s, which
        // adds 0.06 m. The extra 0.0001 absorbs rounding.
        EXPECT_NEAR(p.position.x, 1.7f, 0.3001f + 0.02f * 3.0f);
        EXPECT_GE(p.size, 0.02f);
        EXPECT_LE(p.size, 0.06f);
        EXPECT_GE(p.life, 0.4f);
        EXPECT_LE(p.life, 0.8f);
        EXPECT_LE(std::fabs(p.velocity.x), 3.0f);
        EXPECT_EQ(p.landed, 0);
    }
    // The burst has gone off: no second one.
    ConfettiEffectUtils::Update(1.0f, *effect, 0);
    // A second is longer than the longest life of 0.8 s, so this also shows that expired pieces
    // stay in the count.
    EXPECT_EQ(effect->particleCount, 250);
}

TEST(Confetti, BurstWithoutDelayNeverGoesOff)
{
    auto effect = std::make_unique<ConfettiEffect>();
    effect->particleCount = 0;
    effect->burstCount = 1;
    // A delay of 0 reads as a burst already spent, and the update passes it over although it still
    // names 250 pieces.
    effect->bursts[0] = {0.0f, {1.0f, 1.0f}, 250};
    ConfettiEffectUtils::Update(0.5f, *effect, 0);
    EXPECT_EQ(effect->particleCount, 0);
}

struct LandingCase
{
    const char* name;
    int background;
    float x;
    bool lands;
};

class ConfettiLanding : public testing::TestWithParam<LandingCase>
{
};

// Background 3 has no floor between 1.27875 and 2.13125 m.
TEST_P(ConfettiLanding, ExpiredPiecesDropToTheFloorLineExceptOverTheGap)
{
    const LandingCase& c = GetParam();
    auto effect = std::make_unique<ConfettiEffect>();
    effect->burstCount = 0;
    effect->particleCount = 1;
    // A reference into the effect, so the checks below see what each update writes.
    ConfettiParticle& p = effect->particles[0];
    p = {};
    p.position = {c.x, 1.0f};
    p.life = 0.5f;
    p.velocity = {0.0f, 1.0f};
    // 0.25 s of a 0.5 s life leave alpha 255 * 0.5 = 127.5, cut to 127. The height gains 1 m/s *
    // 0.75 * 0.25 s = 0.1875 m.
    ConfettiEffectUtils::Update(0.25f, *effect, c.background);
    // Half its life: alpha 127, and it flies at three quarters of its speed.
    EXPECT_EQ(AlphaOf(p), 127);
    EXPECT_FLOAT_EQ(p.position.y, 1.1875f);
    // Takes the life to -0.05 s. A landed piece jumps to y = -0.008; over the gap it keeps its
    // last height, 1.1875, and is not marked as landed. x = 1.5 lies in the gap of background 3,
    // and 1.2 lies to its left.
    ConfettiEffectUtils::Update(0.3f, *effect, c.background);
    EXPECT_EQ(AlphaOf(p), 0);
    EXPECT_EQ(p.landed, c.lands ? 1 : 0);
    EXPECT_FLOAT_EQ(p.position.y, c.lands ? -0.008f : 1.1875f);
    EXPECT_FLOAT_EQ(p.position.x, c.x);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConfettiLanding,
                         testing::Values(LandingCase{"OverTheGap", 3, 1.5f, false},
                                         LandingCase{"BesideTheGap", 3, 1.2f, true},
                                         LandingCase{"OtherBackground", 2, 1.5f, true}),
                         [](const testing::TestParamInfo<LandingCase>& info) { return info.param.name; });

TEST(Confetti, AmbientShowerGrowsWithTheStars)
{
    auto effect = std::make_unique<ConfettiEffect>();
    const int counts[] = {150, 150, 220, 300, 400, 400};
    // Star counts outside 0 to 3 are clamped: -1 behaves like 0, and 7 like 3 with 400 pieces and
    // six bursts.
    const int stars[] = {-1, 0, 1, 2, 3, 7};
    for (int i = 0; i < 6; ++i)
    {
        ConfettiEffectUtils::Start(*effect, stars[i]);
        EXPECT_EQ(effect->particleCount, counts[i]) << stars[i];
        EXPECT_EQ(effect->burstCount, 2 * std::min(std::max(stars[i], 0), 3)) << stars[i];
    }
    // Looks at the pieces of the last start, the one with 7 stars.
    for (int i = 0; i < effect->particleCount; ++i)
    {
        EXPECT_GE(effect->particles[i].position.y, 1.72459f);
        EXPECT_LE(effect->particles[i].position.x, 3.41f);
    }
    // Six bursts of a hundred fill the rest, within the room of 1024 pieces.
    ConfettiEffectUtils::Update(0.6f, *effect, 0);
    EXPECT_EQ(effect->particleCount, 1000);
}

} // namespace
} // namespace zq
