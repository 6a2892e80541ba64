/*
 * Checks the conversion between 32-bit floats and 16-bit halves in both directions, with halves
 * written as bit patterns. Selected values cover rounding, overflow, subnormals and signs, and a
 * loop over the 65536 patterns then checks that finite halves survive the round trip.
 */
#include "math/half.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace
{

// Copying the bytes keeps a NaN's payload and avoids reading an integer through a float pointer,
// which C++ leaves undefined.
float fromBits(std::uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

struct HalfCase
{
    float value;
    unsigned short half;
};

class FloatToHalf : public testing::TestWithParam<HalfCase>
{
};

TEST_P(FloatToHalf, RoundsHalfAwayFromZero)
{
    EXPECT_EQ(math::floatToHalf(GetParam().value), GetParam().half) << GetParam().value;
}

// 65504 is the largest finite half. 65520 lies halfway to 65536, the next step, and so rounds up
// to infinity. Results of zero lose their sign, as -1e-8 and -0 show, while -3 * 2^-24 keeps it.
INSTANTIATE_TEST_SUITE_P(
    Half, FloatToHalf,
    testing::Values(HalfCase{1.0f, 0x3C00}, HalfCase{-2.0f, 0xC000}, HalfCase{0.1f, 0x2E66},
                    HalfCase{65504.0f, 0x7BFF}, HalfCase{65520.0f, 0x7C00}, HalfCase{1e-8f, 0x0000},
                    HalfCase{-1e-8f, 0x0000}, HalfCase{-0.0f, 0x0000}, HalfCase{6e-8f, 0x0001},
                    // The smallest normal half, and a subnormal that rounds up to it.
                    HalfCase{std::ldexp(1.0f, -14), 0x0400}, HalfCase{std::ldexp(1023.5f, -24), 0x0400},
                    HalfCase{-std::ldexp(3.0f, -24), 0x8003},
                    // 1 + 2^-11 lies halfway between two halves and rounds up.
                    HalfCase{1.0f + std::ldexp(1.0f, -11), 0x3C01},
                    HalfCase{std::numeric_limits<float>::infinity(), 0x7C00},
                    HalfCase{-std::numeric_limits<float>::infinity(), 0xFC00}));

TEST(Half, KeepsNaNsNaN)
{
    // A payload that the cut to ten bits would lose keeps the lowest bit set.
    EXPECT_EQ(math::floatToHalf(fromBits(0x7F800001u)), 0x7C01);
    // The sign and the top payload bit move to their places in the half, giving 0xFE00.
    EXPECT_EQ(math::floatToHalf(fromBits(0xFFC00000u)), 0xFE00);
    EXPECT_TRUE(std::isnan(math::halfToFloat(0x7E00)));
}

TEST(Half, ConvertsToFloatExactly)
{
    // Subnormal halves are multiples of 2^-24, so the pattern itself is the factor.
    EXPECT_EQ(math::halfToFloat(0x0001), std::ldexp(1.0f, -24));
    EXPECT_EQ(math::halfToFloat(0x03FF), std::ldexp(1023.0f, -24));
    EXPECT_EQ(math::halfToFloat(0x3C00), 1.0f);
    EXPECT_EQ(math::halfToFloat(0xC000), -2.0f);
    EXPECT_EQ(math::halfToFloat(0x7BFF), 65504.0f);
    EXPECT_EQ(math::halfToFloat(0x7C00), std::numeric_limits<float>::infinity());
    const float negativeZero = math::halfToFloat(0x8000);
    EXPECT_EQ(negativeZero, 0.0f);
    EXPECT_TRUE(std::signbit(negativeZero));
    // Every finite half survives the round trip.
    for (unsigned bits = 0; bits < 0x10000; ++bits)
    {
        const unsigned short half = static_cast<unsigned short>(bits);
        // Skips infinities and NaNs, and negative zero, which comes back as 0x0000.
        if ((half & 0x7C00) != 0x7C00 && half != 0x8000)
        {
            ASSERT_EQ(math::floatToHalf(math::halfToFloat(half)), half) << std::hex << bits;
        }
    }
}

} // namespace
