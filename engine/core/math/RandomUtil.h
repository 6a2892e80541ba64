#pragma once

#include "math/float2.h"
#include "math/float3.h"

namespace math
{

// Random draws over the shapes of the sampling domains. Every draw takes its uniform numbers from the
// C library's unseeded lrand48 in a fixed order, so one generator state always gives the same point.
class RandomUtil
{
public:
    // lrand48() * 2^-31 rounded to float, in [0, 1].
    static float random();

    static float getRandom(float a, float b);
    static float3 getPointOnLine(const float3& a, const float3& b);
    static float2 getPointOnLine(const float2& a, const float2& b);
    static float3 getPointInBox(const float3& a, const float3& b);
    static float2 getPointInBox(const float2& a, const float2& b);

    // The ring between the radii with the distance drawn as outer + (inner - outer) * u^2: biased toward
    // the outer radius, not uniform over the area.
    static void getPointOnDisk(float innerRadius, float outerRadius, float* x, float* y);
    static float3 getPointOnDisk(float innerRadius, float outerRadius);
    static float2 getPointOnDisk(const float2& center, float innerRadius, float outerRadius);
    // The ring in the plane through the centre perpendicular to the normal.
    static float3 getPointOnDisk(const float3& center, const float3& normal, float innerRadius,
                                 float outerRadius);

    // Between the end centres a and b, in the ring of getPointOnDisk around the axis.
    static float3 getPointInCylinder(const float3& a, const float3& b, float innerRadius, float outerRadius);
    // Around the z axis, from z = 0 to z = height.
    static float3 getPointInCylinder(float height, float innerRadius, float outerRadius);

    // Around the origin: a uniform direction with the distance outer + (inner - outer) * u^3.
    static float3 getPointInSphere(float innerRadius, float outerRadius);

    // Uniform over the parallelogram corner + s*u + t*v.
    static float3 getPointOnRectangle(const float3& corner, const float3& u, const float3& v);
    static float2 getPointOnRectangle(const float2& corner, const float2& u, const float2& v);

    // Uniform over the triangle a, a + e1, a + e2.
    static float3 getPointOnTriangle(const float3& a, const float3& e1, const float3& e2);
    static float2 getPointOnTriangle(const float2& a, const float2& e1, const float2& e2);
};

} // namespace math
