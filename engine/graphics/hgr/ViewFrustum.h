#pragma once

#include "math/float3.h"
#include "math/float3x4.h"
#include "math/float4.h"

namespace hgr
{

// A camera's viewing volume: its field of view, the aspect of the picture and the front and back
// clipping distances, with the six planes in world space and the tests of bounding volumes against
// them. The camera looks along the third axis of its world transform.
class ViewFrustum
{
public:
    // Which angle the frustum keeps; the other one follows from the aspect.
    enum FovMode : int
    {
        FOV_HORIZONTAL = 0,
        FOV_VERTICAL = 1
    };

    // Aspect 1.33, front 1, back 10000 and the vertical angle of a horizontal one of 1.57.
    ViewFrustum();

    void setAspect(float aspect) { m_aspect = aspect; }
    void setFront(float front) { m_front = front; }
    void setBack(float back) { m_back = back; }
    void setHorizontalFov(float angle);
    void setVerticalFov(float angle);
    // The kept angle, in its mode.
    void setFov(float angle, FovMode mode);
    float aspect() const { return m_aspect; }
    float front() const { return m_front; }
    float back() const { return m_back; }
    float fov() const { return m_fov; }
    FovMode fovMode() const { return m_fovMode; }
    float horizontalFov() const;
    float verticalFov() const;

    // The front cancels out; both are kept for the callers' symmetry.
    static float getHorizontalFov(float verticalFov, float front, float aspect);
    static float getVerticalFov(float horizontalFov, float front, float aspect);
    // The size of the view at the front plane.
    void getViewDimensions(float* width, float* height, float* front) const;
    // Left, right, near, far, top, bottom; a point lies outside a plane when normal . point + w > 0.
    void getPlanes(const math::float3x4& cameraWorld, math::float4 planes[6]) const;

    // Each test answers 0 when the volume lies wholly outside one plane, storing that plane's index in
    // lastPlane, and 1 otherwise. lastPlane is tried first.
    static int testAABox(const math::float3& boundMin, const math::float3& boundMax,
                         const math::float4* planes, int& lastPlane);
    static int testSphere(const math::float3x4& transform, float radius, const math::float4* planes,
                          int& lastPlane);
    // A box in the space that transform places in the world.
    static int testOBox(const math::float3x4& transform, const math::float3& boundMin,
                        const math::float3& boundMax, const math::float4* planes, int& lastPlane);

private:
    float m_aspect;
    float m_front;
    float m_back;
    float m_fov;
    FovMode m_fovMode;
};

} // namespace hgr
