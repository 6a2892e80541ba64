/*
 * Maps uniform numbers from random() through the parametrisation of lines, boxes, rings,
 * cylinders, spheres, rectangles and triangles. The order of the random() calls decides which
 * point a given generator state yields, so reordering or adding a draw changes every later result.
 * The ring and cylinder overloads share the scalar getPointOnDisk, and the 2D line, rectangle and
 * triangle draws lift their input to z = 0 and reuse the 3D versions.
 */
#include "math/RandomUtil.h"

#include "lang/Math.h"
#include "math/float3x3.h"

namespace math
{

namespace
{

// 2 pi as a float.
const float TWO_PI = 6.2831855f;

// A zero direction stays zero through normalize0 and ends as the identity basis, so the ring then
// lies in the xy plane.
float3x3 basisAround(const float3& direction)
{
    float3x3 basis;
    basis.generateOrthonormalBasisFromZ(normalize0(direction));
    return basis;
}

} // namespace

float RandomUtil::random()
{
    return lang::Math::random();
}

float RandomUtil::getRandom(float a, float b)
{
    // The bounds may come in either order: a = 2, b = 6 and a draw of 0.25 give 3.
    return (b - a) * random() + a;
}

float3 RandomUtil::getPointOnLine(const float3& a, const float3& b)
{
    const float u = random();
    return a + u * (b - a);
}

float2 RandomUtil::getPointOnLine(const float2& a, const float2& b)
{
    // xy() refers into the temporary float3; returning by value copies it before the temporary
    // ends.
    return getPointOnLine(float3(a, 0.f), float3(b, 0.f)).xy();
}

float3 RandomUtil::getPointInBox(const float3& a, const float3& b)
{
    // Separate statements fix the draw order x, y, z; as constructor arguments the calls could run
    // in any order.
    const float x = getRandom(a.x, b.x);
    const float y = getRandom(a.y, b.y);
    const float z = getRandom(a.z, b.z);
    return float3(x, y, z);
}

float2 RandomUtil::getPointInBox(const float2& a, const float2& b)
{
    const float x = getRandom(a.x, b.x);
    const float y = getRandom(a.y, b.y);
    return float2(x, y);
}

void RandomUtil::getPointOnDisk(float innerRadius, float outerRadius, float* x, float* y)
{
    const float u1 = random();
    // A draw of 0 gives the outer radius and 1 the inner; radii 1 and 3 with u1 = 0.5 give 2.5.
    const float rho = (innerRadius - outerRadius) * (u1 * u1) + outerRadius;
    const float theta = random() * TWO_PI;
    *x = cosf(theta) * rho;
    *y = sinf(theta) * rho;
}

float3 RandomUtil::getPointOnDisk(float innerRadius, float outerRadius)
{
    float x;
    float y;
    getPointOnDisk(innerRadius, outerRadius, &x, &y);
    return float3(x, y, 0.f);
}

float2 RandomUtil::getPointOnDisk(const float2& center, float innerRadius, float outerRadius)
{
    float x;
    float y;
    getPointOnDisk(innerRadius, outerRadius, &x, &y);
    return center + float2(x, y);
}

float3 RandomUtil::getPointOnDisk(const float3& center, const float3& normal, float innerRadius,
                                  float outerRadius)
{
    const float3x3 basis = basisAround(normal);
    float x;
    float y;
    getPointOnDisk(innerRadius, outerRadius, &x, &y);
    // Columns 0 and 1 are unit vectors perpendicular to the normal, so its length does not scale
    // the ring.
    return center + x * basis.column(0) + y * basis.column(1);
}

float3 RandomUtil::getPointInCylinder(const float3& a, const float3& b, float innerRadius, float outerRadius)
{
    // d keeps its full length, so that u * d spans the axis from a to b; only the basis uses the
    // normalised direction.
    const float3 d = b - a;
    const float3x3 basis = basisAround(d);
    float x;
    float y;
    getPointOnDisk(innerRadius, outerRadius, &x, &y);
    const float u = random();
    return a + u * d + x * basis.column(0) + y * basis.column(1);
}

float3 RandomUtil::getPointInCylinder(float height, float innerRadius, float outerRadius)
{
    float x;
    float y;
    getPointOnDisk(innerRadius, outerRadius, &x, &y);
    const float u = random();
    return float3(x, y, u * height);
}

float3 RandomUtil::getPointInSphere(float innerRadius, float outerRadius)
{
    const float u1 = random();
    // z is 2 * u1 - 1, in [-1, 1]; a uniform height on the unit sphere gives a uniform direction.
    // For u1 = 0.75, z is 0.5 and the circle radius s about 0.866.
    const float z = (u1 - 0.5f) + (u1 - 0.5f);
    const float theta = random() * TWO_PI;
    const float s = sqrtf(1.f - z * z);
    const float u3 = random();
    const float rho = (innerRadius - outerRadius) * (u3 * (u3 * u3)) + outerRadius;
    return float3(s * cosf(theta), s * sinf(theta), z) * rho;
}

float3 RandomUtil::getPointOnRectangle(const float3& corner, const float3& u, const float3& v)
{
    const float s = random();
    const float t = random();
    return corner + s * u + t * v;
}

float2 RandomUtil::getPointOnRectangle(const float2& corner, const float2& u, const float2& v)
{
    return getPointOnRectangle(float3(corner, 0.f), float3(u, 0.f), float3(v, 0.f)).xy();
}

float3 RandomUtil::getPointOnTriangle(const float3& a, const float3& e1, const float3& e2)
{
    float s = random();
    float t = random();
    // Folding the far half of the parallelogram back keeps the draw uniform over the triangle.
    if (s + t >= 1.f)
    {
        // For example, (0.75, 0.5) becomes (0.25, 0.5), whose sum is below 1.
        s = 1.f - s;
        t = 1.f - t;
    }
    return a + s * e1 + t * e2;
}

float2 RandomUtil::getPointOnTriangle(const float2& a, const float2& e1, const float2& e2)
{
    return getPointOnTriangle(float3(a, 0.f), float3(e1, 0.f), float3(e2, 0.f)).xy();
}

} // namespace math
