/*
 * Builds planes from a normal and a point, and tests and normalises four-component vectors.
 */
#include "math/float4.h"

#include "math/finite.h"

#include <cfloat>

namespace math
{

void float4::setPlane(const float3& normal, const float3& point)
{
    x = normal.x;
    y = normal.y;
    z = normal.z;
    // Makes the point satisfy the plane equation: normal (0, 0, 2) through (0, 0, 3) gives -6.
    w = -dot(normal, point);
}

bool float4::finite() const
{
    return math::finite(x) && math::finite(y) && math::finite(z) && math::finite(w);
}

float4 normalize0(const float4& v)
{
    // w counts towards the length, so this does not give a plane a unit normal.
    const float len = sqrtf(v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w);
    const float factor = len >= FLT_MIN ? 1.f / len : 0.f;
    return float4(v.x * factor, v.y * factor, v.z * factor, v.w * factor);
}

} // namespace math
