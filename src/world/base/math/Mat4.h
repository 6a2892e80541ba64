#pragma once

#include "world/base/math/Vec2.h"
#include "world/base/math/Vec4.h"

namespace zq
{

enum class Axis
{
    X = 0,
    Y = 1,
    Z = 2
};

// A 4x4 matrix stored row by row. Points are row vectors transformed as v x M, so the last row holds
// the translation.
struct Mat4
{
    float m[16];

    Mat4() = default;
    // A rotation about the axis with the last row (0, 0, 0, 1), t, or (t.x, t.y, 0, 1).
    Mat4(Axis axis, float angle);
    Mat4(Axis axis, float angle, const Vec4& t);
    Mat4(Axis axis, float angle, const Vec2& t);

    Vec4 GetCol(int i) const;
};

Mat4 Transpose(const Mat4& m);
// No check for a singular matrix: callers never pass one.
Mat4 Inverse(const Mat4& m);
// Turns x, y and z by the upper 3x3 of the matrix; w is kept.
Vec4 Rotate(const Vec4& v, const Mat4& m);
Mat4 operator*(const Mat4& a, const Mat4& b);

} // namespace zq
