/*
 * Checks how float3x3 is built from quaternions, axis and angle, or a z direction, and how it is
 * inverted, orthonormalized and multiplied. Matrices are filled row by row and applied to column
 * vectors, which fixes the expected order of products. Rotation results go through a shared
 * orthonormality check, and the rest is compared with values worked out by hand.
 */
#include "math/float3x3.h"

#include "engine/core/math/MathExpect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using MathExpect::expectNear;

using math::float3;
using math::float3x3;

const float PI = 3.1415927f;

// The transpose product alone would also accept a reflection, whose determinant is -1, so the
// determinant is checked as well.
void expectOrthonormalRightHanded(const float3x3& m)
{
    expectNear(m.transpose() * m, float3x3(1.f));
    EXPECT_NEAR(m.determinant(), 1.f, 1e-5f);
}

TEST(Float3x3, QuaternionIsScaledByTwoOverItsLength)
{
    // (0, 0, 2, 0) is not of unit length: s = 2 / 2 = 1 gives the diagonal (-3, -3, 1).
    const float3x3 m(math::quaternion(0, 0, 2, 0));
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
        {
            const float expected = r != c ? 0.f : (r == 2 ? 1.f : -3.f);
            EXPECT_EQ(m.m[r][c], expected) << "element " << r << c;
        }
    }
}

TEST(Float3x3, AxisAngleAgreesWithItsUnitQuaternion)
{
    const float3 axis(1, 2, -2);
    const float angle = 0.7f;
    // The axis has length sqrt(1 + 4 + 4) = 3, so dividing by 3 makes it unit. The matrix
    // constructor below gets the undivided axis and has to normalize it itself.
    const float3 a = axis / 3.f * sinf(angle / 2);
    const float3x3 fromQuaternion(math::quaternion(a.x, a.y, a.z, cosf(angle / 2)));
    expectNear(float3x3(axis, angle), fromQuaternion);
    expectOrthonormalRightHanded(float3x3(axis, angle));
}

TEST(Float3x3, BasisFromZTakesHintThenFallbackAxes)
{
    float3x3 m;
    m.generateOrthonormalBasisFromZ(float3(0, 0, 1));
    EXPECT_EQ(m.column(0), float3(1, 0, 0));
    EXPECT_EQ(m.column(1), float3(0, 1, 0));
    EXPECT_EQ(m.column(2), float3(0, 0, 1));

    // The default hint is parallel to this z, so (1, 0, 0) is used.
    m.generateOrthonormalBasisFromZ(float3(0, 1, 0));
    // X is hint cross z: (1, 0, 0) x (0, 1, 0) = (0, 0, 1). Y is z cross X, which gives (1, 0, 0)
    // and keeps the basis right-handed.
    EXPECT_EQ(m.column(0), float3(0, 0, 1));
    EXPECT_EQ(m.column(1), float3(1, 0, 0));
    EXPECT_EQ(m.column(2), float3(0, 1, 0));
}

TEST(Float3x3, BasisFromZIsOrthonormalAndKeepsZ)
{
    const float3 z = math::normalize0(float3(0.3f, -0.5f, 0.8f));
    float3x3 m;
    m.generateOrthonormalBasisFromZ(z, float3(1, 1, 0));
    EXPECT_EQ(m.column(2), z);
    expectOrthonormalRightHanded(m);
    // X is perpendicular to the hint.
    EXPECT_NEAR(math::dot(m.column(0), float3(1, 1, 0)), 0.f, 1e-6f);
}

TEST(Float3x3, BasisFromZeroDirectionIsIdentity)
{
    // Starting from 2 on the diagonal shows that the identity is written, not left over from
    // before.
    float3x3 m(2.f);
    m.generateOrthonormalBasisFromZ(float3(0, 0, 0));
    EXPECT_EQ(m.column(0), float3(1, 0, 0));
    EXPECT_EQ(m.column(1), float3(0, 1, 0));
    EXPECT_EQ(m.column(2), float3(0, 0, 1));
}

TEST(Float3x3, InverseUndoesMatrixAndSingularGivesNonFinite)
{
    const float3x3 m(2, 1, 0, 0, 3, 1, 1, 0, 4);
    // Expanded along the first row: 2 * (3 * 4 - 1 * 0) - 1 * (0 * 4 - 1 * 1) = 24 + 1 = 25.
    EXPECT_FLOAT_EQ(m.determinant(), 25.f);
    expectNear(m * m.inverse(), float3x3(1.f));
    expectNear(m.inverse() * m, float3x3(1.f));
    EXPECT_TRUE(m.inverse().finite());

    // The second row is twice the first, so the determinant is 0 and callers can detect the failed
    // inverse through finite().
    const float3x3 singular(1, 2, 3, 2, 4, 6, 0, 1, 1);
    EXPECT_FALSE(singular.inverse().finite());
}

TEST(Float3x3, OrthonormalizeKeepsFirstColumnDirectionAndPlane)
{
    const float3x3 m(2, 1, 0, 0, 1, 1, 0, 0.5f, 3);
    const float3x3 o = m.orthonormalize();
    expectOrthonormalRightHanded(o);
    expectNear(o.column(0), float3(1, 0, 0));
    // The second column stays in the plane of the first two input columns.
    EXPECT_NEAR(math::dot(o.column(1), math::cross(m.column(0), m.column(1))), 0.f, 1e-6f);
}

TEST(Float3x3, ProductAppliesRightOperandFirst)
{
    const float3x3 rotZ(float3(0, 0, 1), PI / 2);
    const float3x3 scaleX(2, 0, 0, 0, 1, 0, 0, 0, 1);
    // Scaling first gives (2, 0, 0), which turns to (0, 2, 0). In the other order the vector
    // already lies on y, where the x scale has no effect.
    expectNear((rotZ * scaleX) * float3(1, 0, 0), float3(0, 2, 0));
    expectNear((scaleX * rotZ) * float3(1, 0, 0), float3(0, 1, 0));
}

} // namespace
