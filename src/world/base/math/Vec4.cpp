/*
 * Scales 4D vectors by their 3D length, so (3, 4, 0, 10) normalizes to (0.6, 0.8, 0, 2).
 */
#include "world/base/math/Vec4.h"

#include <cmath>

namespace zq
{

float Length(const Vec4& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

Vec4 Normalize(const Vec4& v)
{
    const float length = Length(v);
    return {v.x / length, v.y / length, v.z / length, v.w / length};
}

} // namespace zq
