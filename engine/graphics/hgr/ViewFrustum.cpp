/*
 * Turns a camera's angle, aspect and clipping distances into six world-space planes and tests
 * boxes and spheres against them. One angle is stored with its mode and the other is derived on
 * request, so a later change of aspect alters only the derived one. getPlanes fills the array that
 * the static tests take; between calls those tests carry nothing but the caller's lastPlane index.
 */
#include "hgr/ViewFrustum.h"

#include <cmath>

namespace hgr
{

namespace
{

const int PLANES = 6;

// The plane test order of the box tests: lastPlane first, then the rest with plane 0 in its place.
int boxPlaneAt(int step, int lastPlane)
{
    // With lastPlane 3 the steps give 3, 1, 2, 0, 4, 5, so each plane is still visited exactly
    // once.
    if (step == 0)
    {
        return lastPlane;
    }
    return step == lastPlane ? 0 : step;
}

// Outside when even the corner furthest inside the plane lies outside it.
bool boxOutside(const math::float3& boundMin, const math::float3& boundMax, const math::float4& plane)
{
    // Normals point out of the volume, so the innermost corner takes the minimum wherever the
    // normal component is positive. For the plane x - 5, a box from 6 to 8 gives 1 and is outside,
    // while one from 4 to 8 gives -1 and is kept.
    const math::float3 inner(plane.x > 0.0f ? boundMin.x : boundMax.x,
                             plane.y > 0.0f ? boundMin.y : boundMax.y,
                             plane.z > 0.0f ? boundMin.z : boundMax.z);
    return plane.x * inner.x + plane.y * inner.y + plane.z * inner.z + plane.w > 0.0f;
}

// The caller's index is used to address the plane array, so a value outside 0 to 5 falls back to
// plane 0.
int validPlane(int lastPlane)
{
    return lastPlane >= 0 && lastPlane < PLANES ? lastPlane : 0;
}

} // namespace

ViewFrustum::ViewFrustum()
    : m_aspect(1.33f), m_front(1.0f), m_back(10000.0f), m_fov(getVerticalFov(1.57f, 1.0f, 1.33f)),
      m_fovMode(FOV_VERTICAL)
{
}

void ViewFrustum::setHorizontalFov(float angle)
{
    setFov(angle, FOV_HORIZONTAL);
}

void ViewFrustum::setVerticalFov(float angle)
{
    setFov(angle, FOV_VERTICAL);
}

void ViewFrustum::setFov(float angle, FovMode mode)
{
    m_fov = angle;
    m_fovMode = mode;
}

float ViewFrustum::horizontalFov() const
{
    return m_fovMode == FOV_HORIZONTAL ? m_fov : getHorizontalFov(m_fov, m_front, m_aspect);
}

float ViewFrustum::verticalFov() const
{
    return m_fovMode == FOV_VERTICAL ? m_fov : getVerticalFov(m_fov, m_front, m_aspect);
}

float ViewFrustum::getHorizontalFov(float verticalFov, float, float aspect)
{
    // The tangents of the half angles stand in the ratio of the aspect, not the angles themselves:
    // 1.57 vertically at aspect 2 gives about 2.21 horizontally. The absolute value makes a
    // negative angle count as its positive one.
    return 2.0f * atanf(fabsf(tanf(verticalFov * 0.5f)) * aspect);
}

float ViewFrustum::getVerticalFov(float horizontalFov, float, float aspect)
{
    return 2.0f * atanf(fabsf(tanf(horizontalFov * 0.5f)) / aspect);
}

void ViewFrustum::getViewDimensions(float* width, float* height, float* front) const
{
    const float w = 2.0f * m_front * fabsf(tanf(horizontalFov() * 0.5f));
    *width = w;
    *height = w / m_aspect;
    *front = m_front;
}

void ViewFrustum::getPlanes(const math::float3x4& cameraWorld, math::float4 planes[6]) const
{
    const float h = horizontalFov() * 0.5f;
    const float v = verticalFov() * 0.5f;
    const math::float3 yAxis(0.0f, 1.0f, 0.0f);
    const math::float3 xAxis(1.0f, 0.0f, 0.0f);
    const math::float3 position = cameraWorld.translation();
    // The third column of the world transform is the viewing direction, which serves as the normal
    // of the far plane and, negated, of the near plane.
    const math::float3 z(cameraWorld.m[0][2], cameraWorld.m[1][2], cameraWorld.m[2][2]);
    // The four side planes all pass through the camera's position, so only their normals depend on
    // the half angles; near and far are moved along z instead.
    planes[0].setPlane(cameraWorld.rotate(math::float3(-1.0f, 0.0f, 0.0f).rotate(yAxis, -h)), position);
    planes[1].setPlane(cameraWorld.rotate(math::float3(1.0f, 0.0f, 0.0f).rotate(yAxis, h)), position);
    planes[2].setPlane(-z, position + z * m_front);
    planes[3].setPlane(z, position + z * m_back);
    planes[4].setPlane(cameraWorld.rotate(math::float3(0.0f, 1.0f, 0.0f).rotate(xAxis, -v)), position);
    planes[5].setPlane(cameraWorld.rotate(math::float3(0.0f, -1.0f, 0.0f).rotate(xAxis, v)), position);
}

int ViewFrustum::testAABox(const math::float3& boundMin, const math::float3& boundMax,
                           const math::float4* planes, int& lastPlane)
{
    const int first = validPlane(lastPlane);
    for (int step = 0; step < PLANES; ++step)
    {
        const int plane = boxPlaneAt(step, first);
        if (boxOutside(boundMin, boundMax, planes[plane]))
        {
            lastPlane = plane;
            return 0;
        }
    }
    // No single plane excluded the box. It may still lie outside near an edge of the volume, so 1
    // means possibly visible; lastPlane then keeps its old value.
    return 1;
}

int ViewFrustum::testSphere(const math::float3x4& transform, float radius, const math::float4* planes,
                            int& lastPlane)
{
    float largest = 0.0f;
    bool scaled = false;
    for (int column = 0; column < 3; ++column)
    {
        const float lengthSquared = transform.m[0][column] * transform.m[0][column] +
                                    transform.m[1][column] * transform.m[1][column] +
                                    transform.m[2][column] * transform.m[2][column];
        // The root is taken only when some axis is really scaled. Axis lengths 1, 2 and 3 leave 9
        // in largest, and a radius of 2 grows to 6, enough to enclose the stretched sphere.
        scaled = scaled || fabsf(lengthSquared - 1.0f) > 1e-5f;
        largest = lengthSquared > largest ? lengthSquared : largest;
    }
    const float r = scaled ? radius * sqrtf(largest) : radius;
    const math::float3 centre = transform.translation();
    const int first = validPlane(lastPlane);
    for (int step = 0; step < PLANES; ++step)
    {
        const int plane = (first + step) % PLANES;
        const math::float4& p = planes[plane];
        // The plane value is a distance comparable with r only while the plane normals have unit
        // length.
        if (r < p.x * centre.x + p.y * centre.y + p.z * centre.z + p.w)
        {
            lastPlane = plane;
            return 0;
        }
    }
    return 1;
}

int ViewFrustum::testOBox(const math::float3x4& transform, const math::float3& boundMin,
                          const math::float3& boundMax, const math::float4* planes, int& lastPlane)
{
    const int first = validPlane(lastPlane);
    for (int step = 0; step < PLANES; ++step)
    {
        const int plane = boxPlaneAt(step, first);
        // The plane taken into the box's space: n . (R x + t) + w = (R^T n) . x + (n . t + w).
        const math::float4& p = planes[plane];
        const math::float3 normal(p.x, p.y, p.z);
        math::float4 local;
        // Multiplying by the transposed matrix needs no inverse and holds for scaled transforms
        // too. The resulting normal may not have unit length, which is harmless as boxOutside
        // looks only at the sign.
        local.x = transform.m[0][0] * p.x + transform.m[1][0] * p.y + transform.m[2][0] * p.z;
        local.y = transform.m[0][1] * p.x + transform.m[1][1] * p.y + transform.m[2][1] * p.z;
        local.z = transform.m[0][2] * p.x + transform.m[1][2] * p.y + transform.m[2][2] * p.z;
        local.w = math::dot(normal, transform.translation()) + p.w;
        if (boxOutside(boundMin, boundMax, local))
        {
            lastPlane = plane;
            return 0;
        }
    }
    return 1;
}

} // namespace hgr
