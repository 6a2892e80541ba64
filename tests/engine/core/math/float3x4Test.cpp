/*
 * Checks float3x4, a 3x3 linear part with a translation in the fourth column, as an affine
 * transform. Small transforms are built from rotations and offsets, then combined, inverted or
 * converted, and applied to points whose images are easy to work out. transform() includes the
 * translation, while rotate() uses the linear part alone.
 */
#include "math/float3x4.h"
#include "math/float4x4.h"

#include "engine/core/math/MathExpect.h"

#include <gtest/gtest.h>

namespace
{

using MathExpect::expectNear;

using math::float3;
using math::float3x3;
using math::float3x4;
using math::float4;

const float PI = 3.1415927f;

float3x4 translation(const float3& t)
{
    float3x4 m(1.f);
    m.setTranslation(t);
    return m;
}

TEST(Float3x4, ProductAppliesRightOperandFirst)
{
    const float3x4 a = translation(float3(1, 0, 0));
    const float3x4 b(float3x3(float3(0, 0, 1), PI / 2), float3(0, 0, 0));
    // b turns (1, 0, 0) to (0, 1, 0) and a then moves it to (1, 1, 0). With b * a the move comes
    // first, so (2, 0, 0) turns to (0, 2, 0).
    expectNear((a * b).transform(float3(1, 0, 0)), float3(1, 1, 0));
    expectNear((b * a).transform(float3(1, 0, 0)), float3(0, 2, 0));
}

TEST(Float3x4, ScaleActsBeforeRotationAndIsRecovered)
{
    const float3x3 r(float3(1, 1, 0), 0.6f);
    const float3 t(4, 5, 6);
    const float3x4 m(r, t, float3(2, 1, 1));
    for (int row = 0; row < 3; ++row)
    {
        // The scale multiplies columns, not rows, which makes it act before the rotation. As
        // rotation columns have unit length, the scaled column has length 2.
        EXPECT_FLOAT_EQ(m.m[row][0], 2 * r.m[row][0]);
        EXPECT_FLOAT_EQ(m.m[row][1], r.m[row][1]);
    }
    EXPECT_EQ(m.translation(), t);
    expectNear(m.scale(), float3(2, 1, 1));
    // The scaled axis is rotated afterwards.
    expectNear(m.rotate(float3(1, 0, 0)), r * float3(2, 0, 0));
}

TEST(Float3x4, InverseMatchesOrthonormalInverseAndUndoesTransform)
{
    const float3x3 r(float3(0.2f, -1, 0.5f), 1.1f);
    const float3 t(-3, 2, 7);
    const float3x4 m(r, t);
    float3x4 orthonormalInverse;
    orthonormalInverse.setInverseOrthonormalTransform(r, t);
    expectNear(m.inverse(), orthonormalInverse);
    // Inverse and product both round, so the tolerance is wider than the 1e-6 default for vectors.
    expectNear((m.inverse() * m).transform(float3(1, 2, 3)), float3(1, 2, 3), 1e-5f);
}

TEST(Float3x4, InverseOfSingularLinearPartIsNotFinite)
{
    const float3x4 singular(float3x3(1, 0, 0, 0, 1, 0, 0, 0, 0), float3(1, 2, 3));
    EXPECT_EQ(singular.determinant3(), 0.f);
    EXPECT_FALSE(singular.inverse().finite());
    EXPECT_TRUE(singular.finite());
}

TEST(Float3x4, ReflectionMirrorsThroughUnitPlane)
{
    float3x4 m;
    // The plane is z - 1 = 0. The point at z = 5 lies 4 in front and lands 4 behind, at -3; a
    // point on the plane stays put.
    m.setReflection(float4(0, 0, 1, -1));
    expectNear(m.transform(float3(2, 3, 5)), float3(2, 3, -3));
    expectNear(m.transform(float3(2, 3, 1)), float3(2, 3, 1));
}

TEST(Float3x4, HomogeneousTransformWeightsTranslationByW)
{
    const float3x4 m = translation(float3(1, 2, 3));
    EXPECT_EQ(m * float4(1, 1, 1, 0), float4(1, 1, 1, 0));
    // With w = 2 the offset counts twice: 1 + 2 * 1 = 3, 1 + 2 * 2 = 5, 1 + 2 * 3 = 7. A w of 0
    // makes a direction, which translation leaves alone.
    EXPECT_EQ(m * float4(1, 1, 1, 2), float4(3, 5, 7, 2));
}

TEST(Float3x4, SetRotationKeepsTranslation)
{
    float3x4 m = translation(float3(1, 2, 3));
    // w comes last, so (0, 0, 1, 0) is a half turn about z and takes x to -x.
    m.setRotation(math::quaternion(0, 0, 1, 0));
    EXPECT_EQ(m.translation(), float3(1, 2, 3));
    expectNear(m.rotate(float3(1, 0, 0)), float3(-1, 0, 0));
    m.setRotation(float3(0, 0, 1), PI / 2);
    expectNear(m.transform(float3(1, 0, 0)), float3(1, 3, 3));
}

TEST(Float3x4, ConvertsToAndFromFourByFourMatrix)
{
    const float3x4 m(float3x3(float3(1, 2, 3), 0.4f), float3(5, 6, 7));
    const math::float4x4 full(m);
    EXPECT_EQ(full.m[3][0], 0.f);
    EXPECT_EQ(full.m[3][3], 1.f);
    const float3x4 back(full);
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            // Conversion just copies elements, so exact equality is expected.
            EXPECT_EQ(back.m[r][c], m.m[r][c]);
        }
    }
}

} // namespace
