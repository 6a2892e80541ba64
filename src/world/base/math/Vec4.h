#pragma once

namespace zq
{

// A 4D vector; the 3D helpers treat w as the homogeneous coordinate.
struct Vec4
{
    float x;
    float y;
    float z;
    float w;
};

// Length of the x, y and z part; w is ignored.
float Length(const Vec4& v);
// Divides all four components by the length of the x, y and z part.
Vec4 Normalize(const Vec4& v);

} // namespace zq
