/*
 * Rotates 3D vectors through a temporary float3x3, tests them for finiteness and normalises them.
 */
#include "math/float3.h"

#include "math/finite.h"
#include "math/float3x3.h"

#include <cfloat>

namespace math
{

float3 float3::rotate(const float3& axis, float angle) const
{
    return float3x3(axis, angle) * *this;
}

bool float3::finite() const
{
    return math::finite(x) && math::finite(y) && math::finite(z);
}

float3 normalize0(const float3& v)
{
    const float len = sqrtf(v.x * v.x + v.y * v.y + v.z * v.z);
    // The threshold keeps 1 / len finite; a zero vector gets factor 0 instead of a division by
    // zero.
    const float factor = len >= FLT_MIN ? 1.f / len : 0.f;
    return float3(v.x * factor, v.y * factor, v.z * factor);
}

} // namespace math
