/*
 * Holds the scalar and vector maths to exact values where they are defined exactly, and to a
 * tolerance where they are approximations.
 */
#include "world/base/math/GameMath.h"
#include "world/base/math/Vec2.h"
#include "world/base/math/Vec4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace zq
{
namespace
{

TEST(GameMath, PiIsTheGamesOwnFloat)
{
    uint32_t bits;
    // The bits are compared because the value lies three float steps below the float nearest to
    // pi, too close for a tolerant comparison to notice.
    std::memcpy(&bits, &Pi, sizeof bits);
    EXPECT_EQ(bits, 0x40490FD8u);
    EXPECT_FLOAT_EQ(DegToRad, Pi / 180.0f);
    EXPECT_FLOAT_EQ(RadToDeg, 180.0f / Pi);
}

TEST(GameMath, CubicInterpEasesBetweenTheEnds)
{
    EXPECT_FLOAT_EQ(CubicInterp(2.0f, 6.0f, 0.0f), 2.0f);
    EXPECT_FLOAT_EQ(CubicInterp(2.0f, 6.0f, 0.5f), 4.0f);
    EXPECT_FLOAT_EQ(CubicInterp(2.0f, 6.0f, 1.0f), 6.0f);
    // The easing is 3t^2 - 2t^3: at t = 0.25 that is 0.1875 - 0.03125 = 0.15625.
    EXPECT_FLOAT_EQ(CubicInterp(2.0f, 6.0f, 0.25f), 2.0f + 4.0f * 0.15625f);
}

TEST(GameMath, FastApproximationsStayClose)
{
    for (float x = -6.0f; x <= 6.0f; x += 0.37f)
    {
        EXPECT_NEAR(FastSinf(x), std::sin(x), 0.002f) << x;
        EXPECT_NEAR(FastCosf(x), std::cos(x), 0.002f) << x;
    }
    for (float x : {0.01f, 0.5f, 2.0f, 100.0f})
    {
        // Multiplying by the root makes the tolerance relative, so it suits 0.01 and 100 alike.
        EXPECT_NEAR(InvSqrtFast(x) * std::sqrt(x), 1.0f, 0.002f) << x;
    }
}

TEST(GameMath, Vec2RotateLengthNormalize)
{
    const Vec2 turned = Rotate(0.5f * Pi, Vec2{2.0f, 0.0f});
    EXPECT_NEAR(turned.x, 0.0f, 1e-5);
    EXPECT_NEAR(turned.y, 2.0f, 1e-5);
    EXPECT_FLOAT_EQ(Length(Vec2{3.0f, 4.0f}), 5.0f);
    const Vec2 unit = Normalize(Vec2{3.0f, 4.0f});
    EXPECT_FLOAT_EQ(unit.x, 0.6f);
    EXPECT_FLOAT_EQ(unit.y, 0.8f);
}

TEST(GameMath, Vec4LengthIgnoresW)
{
    EXPECT_FLOAT_EQ(Length(Vec4{2.0f, 3.0f, 6.0f, 100.0f}), 7.0f);
    const Vec4 unit = Normalize(Vec4{2.0f, 3.0f, 6.0f, 14.0f});
    EXPECT_FLOAT_EQ(unit.z, 6.0f / 7.0f);
    // w is left out of the length, 7, but is still divided by it: 14 / 7 = 2.
    EXPECT_FLOAT_EQ(unit.w, 2.0f);
}

} // namespace
} // namespace zq
