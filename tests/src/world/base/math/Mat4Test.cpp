/*
 * Fixes the matrix conventions: sixteen floats row by row, row vectors on the left and the
 * translation in the last row. Inverse and Transpose are tested by multiplying back to the
 * identity.
 */
#include "world/base/math/Mat4.h"

#include "world/base/math/GameMath.h"

#include <gtest/gtest.h>

namespace zq
{
namespace
{

void ExpectIdentity(const Mat4& m)
{
    for (int i = 0; i < 16; ++i)
    {
        // In a 4 by 4 array the diagonal sits at 0, 5, 10 and 15, the multiples of 5.
        EXPECT_NEAR(m.m[i], i % 5 == 0 ? 1.0f : 0.0f, 1e-5) << i;
    }
}

TEST(Mat4, AxisRotationsTurnRowVectors)
{
    // Row vectors: x times the matrix, so a quarter turn about z takes x to -y.
    const Vec4 x = Rotate(Vec4{1.0f, 0.0f, 0.0f, 1.0f}, Mat4(Axis::Z, 0.5f * Pi));
    EXPECT_NEAR(x.x, 0.0f, 1e-5);
    EXPECT_NEAR(x.y, -1.0f, 1e-5);
    EXPECT_FLOAT_EQ(x.w, 1.0f);
    const Vec4 y = Rotate(Vec4{0.0f, 1.0f, 0.0f, 0.0f}, Mat4(Axis::X, 0.5f * Pi));
    EXPECT_NEAR(y.z, 1.0f, 1e-5);
    const Vec4 z = Rotate(Vec4{0.0f, 0.0f, 1.0f, 0.0f}, Mat4(Axis::Y, 0.5f * Pi));
    EXPECT_NEAR(z.x, 1.0f, 1e-5);
}

TEST(Mat4, TranslationSitsInTheLastRow)
{
    const Mat4 m(Axis::Z, 0.0f, Vec2{3.0f, 4.0f});
    const Vec4 last = {m.m[12], m.m[13], m.m[14], m.m[15]};
    EXPECT_FLOAT_EQ(last.x, 3.0f);
    EXPECT_FLOAT_EQ(last.y, 4.0f);
    EXPECT_FLOAT_EQ(last.z, 0.0f);
    EXPECT_FLOAT_EQ(last.w, 1.0f);
    // A column takes every fourth element, so the last one of column 0 is m[12], the x
    // translation.
    const Vec4 column = m.GetCol(0);
    EXPECT_FLOAT_EQ(column.x, 1.0f);
    EXPECT_FLOAT_EQ(column.w, 3.0f);
}

TEST(Mat4, InverseUndoesAGeneralTransform)
{
    const Mat4 m = Mat4(Axis::X, 0.3f) * Mat4(Axis::Y, -1.1f, Vec4{1.0f, -2.0f, 5.0f, 1.0f});
    // Both orders are tried, on a matrix that mixes two rotations with a translation.
    ExpectIdentity(m * Inverse(m));
    ExpectIdentity(Inverse(m) * m);
}

TEST(Mat4, TransposeOfARotationIsItsInverse)
{
    const Mat4 m = Mat4(Axis::Z, 0.7f);
    ExpectIdentity(m * Transpose(m));
    EXPECT_FLOAT_EQ(Transpose(m).m[1], m.m[4]);
}

} // namespace
} // namespace zq
