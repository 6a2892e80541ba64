/*
 * Rotates and measures 2D vectors; with y up a positive angle turns counter-clockwise, so (1, 0)
 * at a quarter turn becomes (0, 1).
 */
#include "world/base/math/Vec2.h"

#include <cmath>

namespace zq
{

Vec2 Rotate(float angle, const Vec2& v)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

float Length(const Vec2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

Vec2 Normalize(const Vec2& v)
{
    const float length = Length(v);
    return {v.x / length, v.y / length};
}

} // namespace zq
