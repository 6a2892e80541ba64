/*
 * Checks float4x4 as a projection and general transform: perspective, screen mapping, plane
 * projections, oblique clipping, inverse and products. Most projection tests send a known point
 * through the matrix, divide by w and compare with a position found by geometry. Zero tolerance is
 * used where two ways of building a matrix must agree exactly.
 */
#include "math/float4x4.h"
#include "math/float3x4.h"

#include "engine/core/math/MathExpect.h"

#include <gtest/gtest.h>

namespace
{

using MathExpect::expectNear;

using math::float3;
using math::float3x3;
using math::float4;
using math::float4x4;

const float PI = 3.1415927f;

// Applies the matrix to a point with w = 1 and does the perspective divide. The resulting w must
// not be 0, as nothing here guards the division.
float3 project(const float4x4& m, const float3& p)
{
    const float4 v = m * float4(p, 1.f);
    return float3(v.x / v.w, v.y / v.w, v.z / v.w);
}

TEST(Float4x4, PerspectiveMapsNearToZeroAndFarToOne)
{
    float4x4 m;
    m.setPerspectiveProjection(PI / 2, 1, 3, 1);
    EXPECT_FLOAT_EQ(m.m[0][0], 1.f);
    EXPECT_FLOAT_EQ(m.m[1][1], 1.f);
    // With near 1 and far 3 the depth row is 3 / (3 - 1) = 1.5 and -1 * 3 / (3 - 1) = -1.5, while
    // w becomes z. Depth is thus (1.5 - 1.5) / 1 = 0 at the near plane and (4.5 - 1.5) / 3 = 1 at
    // the far plane.
    EXPECT_FLOAT_EQ(m.m[2][2], 1.5f);
    EXPECT_FLOAT_EQ(m.m[2][3], -1.5f);
    EXPECT_EQ(m.m[3][2], 1.f);
    EXPECT_EQ(m.m[3][3], 0.f);
    EXPECT_NEAR(project(m, float3(0, 0, 1)).z, 0.f, 1e-6f);
    EXPECT_NEAR(project(m, float3(0, 0, 3)).z, 1.f, 1e-6f);

    float4x4 negative;
    negative.setPerspectiveProjection(-PI / 2, 1, 3, 1);
    // The sign of the field of view must not matter, down to the last bit.
    expectNear(negative, m, 0.f);
}

TEST(Float4x4, PerspectiveScalesYByAspect)
{
    float4x4 m;
    m.setPerspectiveProjection(PI / 2, 0.5f, 100, 2);
    EXPECT_NEAR(m.m[1][1], 2.f * m.m[0][0], 1e-5f);
}

TEST(Float4x4, ScreenTransformMapsUnitDepthRange)
{
    float4x4 m;
    m.setScreenTransform(2, 3, -4, 0.25f, 0.75f, 10, 20);
    // x is 10 + 2 * 3 * 1 = 16 and y is 20 + 2 * -4 * 1 = 12. Depth 0 gives the lower bound 0.25
    // and depth 1 the upper bound 0.75.
    EXPECT_EQ(m.transform(float3(1, 1, 0)), float3(16, 12, 0.25f));
    EXPECT_EQ(m.transform(float3(0, 0, 1)), float3(10, 20, 0.75f));
}

TEST(Float4x4, InverseUndoesMatrixAndSingularGivesNonFinite)
{
    float4x4 m(float3x3(float3(1, 1, 1), 0.5f), float3(1, 2, 3));
    // A changed last row makes the matrix non-affine, so an inverse that assumed (0, 0, 0, 1)
    // there would fail.
    m.m[3][0] = 0.5f;
    m.m[3][2] = -1.f;
    expectNear(m * m.inverse(), float4x4(1.f));
    expectNear(m.inverse() * m, float4x4(1.f));

    float4x4 diagonal(1.f);
    diagonal.m[1][1] = 3;
    diagonal.m[2][2] = 4;
    diagonal.m[3][3] = 5;
    EXPECT_EQ(diagonal.determinant(), 60.f);

    float4x4 singular(1.f);
    singular.m[2][2] = 0.f;
    EXPECT_FALSE(singular.inverse().finite());
    EXPECT_TRUE(singular.finite());
}

TEST(Float4x4, ProductWithAffineTransformExtendsItByLastRow)
{
    float4x4 a;
    a.setPerspectiveProjection(1.f, 1, 10, 1.5f);
    const math::float3x4 b(float3x3(float3(0, 1, 1), 0.3f), float3(4, 5, 6));
    expectNear(a * b, a * float4x4(b), 0.f);
}

TEST(Float4x4, PointPlaneProjectionCastsShadowFromCenter)
{
    float4x4 m;
    m.setPointPlaneProjection(float3(0, 0, 10), float3(0, 0, 1), float3(0, 0, 0));
    // The point is halfway between the centre at z = 10 and the plane z = 0, so its shadow lies
    // twice as far from the axis.
    const float3 shadow = project(m, float3(1, 1, 5));
    EXPECT_FLOAT_EQ(shadow.x, 2.f);
    EXPECT_FLOAT_EQ(shadow.y, 2.f);
    EXPECT_FLOAT_EQ(shadow.z, 0.f);
}

TEST(Float4x4, DirectPlaneProjectionMovesAlongDirection)
{
    float4x4 m;
    m.setDirectPlaneProjection(float3(1, 0, -1), float3(0, 0, 1), float3(0, 0, 2));
    // Going from z = 5 down to z = 2 takes three steps of (1, 0, -1), so x becomes 1 + 3 = 4 and y
    // stays 2.
    const float4 v = m * float4(1, 2, 5, 1);
    EXPECT_FLOAT_EQ(v.w, 1.f);
    EXPECT_FLOAT_EQ(v.x / v.w, 4.f);
    EXPECT_FLOAT_EQ(v.y / v.w, 2.f);
    EXPECT_FLOAT_EQ(v.z / v.w, 2.f);
}

TEST(Float4x4, ObliqueClippingReplacesOnlyDepthRow)
{
    float4x4 m;
    m.setPerspectiveProjection(PI / 2, 1, 100, 1);
    const float4x4 before = m;
    const float4 plane(0.f, 0.6f, -0.8f, 2.f);
    m.setObliqueClippingPlanes(plane);
    for (const int row : {0, 1, 3})
    {
        for (int c = 0; c < 4; ++c)
        {
            EXPECT_EQ(m.m[row][c], before.m[row][c]);
        }
    }
    // A point of the clipping plane lands on the new near side: depth z equals -w.
    const float4 onPlane(1.f, 0.f, 2.5f, 1.f);
    // The point must lie on the plane for the depth check to mean anything: -0.8 * 2.5 + 2 = 0.
    ASSERT_FLOAT_EQ(math::dot(plane, onPlane), 0.f);
    const float4 v = m * onPlane;
    EXPECT_NEAR(v.z, -v.w, 1e-5f);
}

TEST(Float4x4, RotationAndTranslationAreSetSeparately)
{
    float4x4 m(1.f);
    m.setTranslation(float3(1, 2, 3));
    m.setRotation(float3(0, 0, 1), PI);
    EXPECT_EQ(m.translation(), float3(1, 2, 3));
    const float3 r = m.rotate(float3(1, 0, 0));
    EXPECT_NEAR(r.x, -1.f, 1e-6f);
    EXPECT_NEAR(r.y, 0.f, 1e-6f);
    // Translation sits in the last column, so its y, element [1][3], appears at [3][1] once
    // transposed.
    EXPECT_EQ(m.transpose().m[3][1], 2.f);
}

} // namespace
