/*
 * Builds, transposes, inverts and multiplies 4x4 matrices, with element (row, col) at m[row * 4 +
 * col]. Vectors multiply from the left, so an output component is a dot product with a column,
 * which is why Rotate fetches columns through GetCol. The two shorter constructors expand their
 * arguments to a full last row and delegate to the Vec4 one.
 */
#include "world/base/math/Mat4.h"

#include <cmath>

namespace zq
{

Mat4::Mat4(Axis axis, float angle) : Mat4(axis, angle, Vec4{0.0f, 0.0f, 0.0f, 1.0f}) {}

Mat4::Mat4(Axis axis, float angle, const Vec2& t) : Mat4(axis, angle, Vec4{t.x, t.y, 0.0f, 1.0f}) {}

Mat4::Mat4(Axis axis, float angle, const Vec4& t)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // The Axis values index this table directly, so reordering the enum would pick the wrong
    // rotation. As a row vector, (1, 0, 0) through the Z entry at a quarter turn becomes (0, -1,
    // 0), the opposite sense to the Vec2 Rotate.
    const float rows[3][3][3] = {
        {{1.0f, 0.0f, 0.0f}, {0.0f, c, s}, {0.0f, -s, c}},
        {{c, 0.0f, -s}, {0.0f, 1.0f, 0.0f}, {s, 0.0f, c}},
        {{c, -s, 0.0f}, {s, c, 0.0f}, {0.0f, 0.0f, 1.0f}},
    };
    const auto& rotation = rows[static_cast<int>(axis)];
    for (int row = 0; row < 3; ++row)
    {
        for (int col = 0; col < 3; ++col)
        {
            m[row * 4 + col] = rotation[row][col];
        }
        m[row * 4 + 3] = 0.0f;
    }
    m[12] = t.x;
    m[13] = t.y;
    m[14] = t.z;
    m[15] = t.w;
}

Vec4 Mat4::GetCol(int i) const
{
    return {m[i], m[4 + i], m[8 + i], m[12 + i]};
}

Mat4 Transpose(const Mat4& m)
{
    Mat4 result;
    for (int row = 0; row < 4; ++row)
    {
        for (int col = 0; col < 4; ++col)
        {
            result.m[col * 4 + row] = m.m[row * 4 + col];
        }
    }
    return result;
}

// Uses the adjugate: r is first filled with signed 3x3 cofactors in transposed position, then
// divided by the determinant. For a matrix that only translates by (5, 0, 0), the last row of the
// result is (-5, 0, 0, 1).
Mat4 Inverse(const Mat4& a)
{
    const float* m = a.m;
    Mat4 inv;
    float* r = inv.m;
    r[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    r[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
           m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    r[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    r[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
            m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    r[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
           m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    r[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    r[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    r[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    r[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
           m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    r[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    r[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    r[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    r[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
           m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    r[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
           m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    r[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
            m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    r[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
            m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // The first row of m times the first column of r is the determinant, so r must still be
    // undivided here.
    const float determinant = m[0] * r[0] + m[1] * r[4] + m[2] * r[8] + m[3] * r[12];
    for (float& element : inv.m)
    {
        element /= determinant;
    }
    return inv;
}

// The w of each column, which comes from the translation row, is left out, so directions turn
// without being moved.
Vec4 Rotate(const Vec4& v, const Mat4& m)
{
    const Vec4 c0 = m.GetCol(0);
    const Vec4 c1 = m.GetCol(1);
    const Vec4 c2 = m.GetCol(2);
    return {v.x * c0.x + v.y * c0.y + v.z * c0.z, v.x * c1.x + v.y * c1.y + v.z * c1.z,
            v.x * c2.x + v.y * c2.y + v.z * c2.z, v.w};
}

// With row vectors, v x (a x b) equals (v x a) x b, so a acts first and b second.
Mat4 operator*(const Mat4& a, const Mat4& b)
{
    Mat4 result;
    for (int row = 0; row < 4; ++row)
    {
        for (int col = 0; col < 4; ++col)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
            {
                sum += a.m[row * 4 + k] * b.m[k * 4 + col];
            }
            result.m[row * 4 + col] = sum;
        }
    }
    return result;
}

} // namespace zq
