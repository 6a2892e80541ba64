/*
 * Checks float3 and float4 operations against hand-computed results: zero-tolerant normalization,
 * the finite test, rotation about an axis, in-place component views and plane setup. Normalization
 * runs as a parameterized test, so one body feeds each table row through both vector types.
 * Results that carry rounding are compared with a tolerance, copied or small whole-number ones
 * exactly.
 */
#include "math/float3.h"
#include "math/float4.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace
{

using math::float3;
using math::float4;

const float PI = 3.1415927f;

struct NormalizeCase
{
    float3 in;
    float3 expected;
};

class Normalize0 : public testing::TestWithParam<NormalizeCase>
{
};

TEST_P(Normalize0, GivesUnitVectorOrZeroBelowSmallestNormal)
{
    const NormalizeCase& c = GetParam();
    const float3 n3 = math::normalize0(c.in);
    EXPECT_FLOAT_EQ(n3.x, c.expected.x);
    EXPECT_FLOAT_EQ(n3.y, c.expected.y);
    EXPECT_FLOAT_EQ(n3.z, c.expected.z);
    // The four-component form follows the same rule with the extra component last.
    const float4 n4 = math::normalize0(float4(c.in.x, c.in.y, 0.f, c.in.z));
    EXPECT_FLOAT_EQ(n4.x, c.expected.x);
    EXPECT_FLOAT_EQ(n4.y, c.expected.y);
    EXPECT_FLOAT_EQ(n4.w, c.expected.z);
}

// 1e-39 is below the smallest normal float, about 1.18e-38, so it must give zero instead of being
// scaled up to length 1. (3, 4, 0) has length 5 and gives (0.6, 0.8, 0).
INSTANTIATE_TEST_SUITE_P(Vectors, Normalize0,
                         testing::Values(NormalizeCase{float3(0, 0, 0), float3(0, 0, 0)},
                                         NormalizeCase{float3(1e-39f, 0, 0), float3(0, 0, 0)},
                                         NormalizeCase{float3(3, 4, 0), float3(0.6f, 0.8f, 0)},
                                         NormalizeCase{float3(0, 0, -2), float3(0, 0, -1)}));

TEST(Vectors, FiniteAcceptsLargestFloatAndRejectsInfinityAndNaN)
{
    EXPECT_TRUE(float3(FLT_MAX, -FLT_MAX, 0).finite());
    EXPECT_FALSE(float3(0, INFINITY, 0).finite());
    EXPECT_FALSE(float3(0, 0, NAN).finite());
    EXPECT_TRUE(float4(1, 2, 3, -FLT_MAX).finite());
    EXPECT_FALSE(float4(1, 2, 3, -INFINITY).finite());
    EXPECT_FALSE(float4(NAN, 2, 3, 4).finite());
}

TEST(Vectors, RotateIsCounterClockwiseForAnyAxisLength)
{
    for (const float axisLength : {1.f, 5.f, 0.01f})
    {
        // A quarter turn about +z takes x to y. The axis length must cancel out, or 5 and 0.01
        // would scale the result.
        const float3 r = float3(1, 0, 0).rotate(float3(0, 0, axisLength), PI / 2);
        EXPECT_NEAR(r.x, 0.f, 1e-6f);
        EXPECT_NEAR(r.y, 1.f, 1e-6f);
        EXPECT_NEAR(r.z, 0.f, 1e-6f);
    }
}

TEST(Vectors, LeadingComponentsAreViewedInPlace)
{
    float4 v(1, 2, 3, 4);
    v.xyz().z = 7;
    v.xy().x = 5;
    EXPECT_EQ(v, float4(5, 2, 7, 4));
    float3 p(1, 2, 3);
    p.xy() = math::float2(8, 9);
    EXPECT_EQ(p, float3(8, 9, 3));
}

TEST(Vectors, SetPlaneKeepsNormalUnscaledAndPutsPointOnPlane)
{
    float4 plane;
    // w is minus the dot product of normal and point: -(0 * 1 + 0 * 1 + 2 * 3) = -6. The normal
    // keeps its length 2, so plane distances come out doubled.
    plane.setPlane(float3(0, 0, 2), float3(1, 1, 3));
    EXPECT_EQ(plane, float4(0, 0, 2, -6));
    const float3 q(5, -4, 3);
    EXPECT_FLOAT_EQ(math::dot(plane.xyz(), q) + plane.w, 0.f);
}

} // namespace
