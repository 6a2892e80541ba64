/*
 * Pins down a seeded generator whose draws must be repeatable, and the stubs that stand in for its
 * draws. Each real draw advances the seed, which starts at 1, so the seed also shows whether a
 * value came from a stub.
 */
#include "world/base/math/Random.h"

#include <gtest/gtest.h>

#include <climits>

namespace zq
{
namespace
{

TEST(Random, SeedOneGivesTheKnownFirstDraw)
{
    Random random;
    EXPECT_EQ(random.CustomRand(), 16838);
    // 1 * 1103515245 + 12345 = 1103527590, and shifting that right by 16 bits gives the draw,
    // 16838.
    EXPECT_EQ(random.GetSeed(), 1103527590);
}

TEST(Random, SetSeedRestartsTheSequence)
{
    Random a;
    a.SetSeed(12345);
    const int first = a.CustomRand();
    const int second = a.CustomRand();
    Random b;
    b.SetSeed(12345);
    EXPECT_EQ(b.CustomRand(), first);
    EXPECT_EQ(b.CustomRand(), second);
}

TEST(Random, DrawsStayWithinTheirBounds)
{
    Random random;
    for (int i = 0; i < 2000; ++i)
    {
        // Both bounds can be drawn.
        const int value = random.GetInt(-3, 4);
        EXPECT_GE(value, -3);
        EXPECT_LE(value, 4);
        const float f = random.GetFloat(-1.5f, 2.5f);
        EXPECT_GE(f, -1.5f);
        EXPECT_LE(f, 2.5f);
    }
}

TEST(Random, DegenerateRangesGiveTheirBound)
{
    Random random;
    EXPECT_EQ(random.GetInt(3, 3), 3);
    EXPECT_FLOAT_EQ(random.GetFloat(2.0f, 2.0f), 2.0f);
    EXPECT_FLOAT_EQ(random.GetFloat(Range{7.0f, 7.0f}), 7.0f);
}

TEST(Random, FullPositiveIntRangeGivesTheRawDraw)
{
    Random random;
    // This range holds INT_MAX + 1 values, a count that does not fit in an int.
    EXPECT_EQ(random.GetInt(0, INT_MAX), 16838);
}

TEST(Random, StubsReplaceDrawsInOrderWithoutAdvancingTheSeed)
{
    Random random;
    const float fractions[] = {0.25f, 1.0f, 0.5f};
    random.StubPercentages(fractions, 3);
    // A stub is a fraction of the range: 0.25 * 8 = 2. For integers the range counts both ends, so
    // 0.5 over 10..13 gives 10 + 2 = 12.
    EXPECT_FLOAT_EQ(random.GetFloat(0.0f, 8.0f), 2.0f);
    // The top fraction is limited to the upper bound.
    EXPECT_EQ(random.GetInt(0, 9), 9);
    EXPECT_EQ(random.GetInt(10, 13), 12);
    EXPECT_EQ(random.GetSeed(), 1);
    EXPECT_EQ(random.CustomRand(), 16838);
}

TEST(Random, StubsBeyondTheCapacityAreIgnored)
{
    Random random;
    float fractions[Random::MaxStubs + 4];
    for (float& f : fractions)
    {
        f = 0.5f;
    }
    random.StubPercentages(fractions, Random::MaxStubs + 4);
    for (int i = 0; i < Random::MaxStubs; ++i)
    {
        EXPECT_FLOAT_EQ(random.GetFloat(0.0f, 2.0f), 1.0f);
    }
    EXPECT_EQ(random.GetSeed(), 1);
    // The stored stubs are used up, so this draw moves the seed; the four extra ones were not
    // kept.
    random.GetFloat(0.0f, 2.0f);
    EXPECT_EQ(random.GetSeed(), 1103527590);
}

} // namespace
} // namespace zq
