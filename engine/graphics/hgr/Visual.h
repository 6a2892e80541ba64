#pragma once

#include "hgr/Node.h"
#include "lang/Array.h"
#include "math/float3.h"
#include "math/float3x4.h"

namespace gr
{
class Context;
class Shader;
} // namespace gr

namespace hgr
{

class Camera;

// Base of everything that draws itself in a 3D scene: a node with a bounding volume for frustum culling
// and the operations a camera calls to gather shaders and draw. The default volume is unbounded, and an
// unbounded visual is never culled.
class Visual : public Node
{
public:
    // Extent of the unbounded volume, and its radius.
    static constexpr float MAX_BOUND = 1e10f;

    Visual();
    Visual(const Visual& other);

    // Null: a plain visual cannot be copied.
    Node* clone() const override;

    // Draws the visual's part of the given shader priority.
    virtual void render(gr::Context* context, Camera* camera, int priority) = 0;
    // Appends the shaders the visual draws with.
    virtual void getShaders(lang::Array<gr::Shader*>& shaders) = 0;
    virtual void computeBound() = 0;

    // A box in the visual's own space.
    void setBoundBox(const math::float3& boundMin, const math::float3& boundMax);
    // A box already in world space.
    void setBoundBoxWorld(const math::float3& boundMin, const math::float3& boundMax);
    void setBoundRadius(float radius) { m_boundRadius = radius; }
    // The unbounded box; the radius stays.
    void setBoundInfinity();
    const math::float3& boundMin() const { return m_boundMin; }
    const math::float3& boundMax() const { return m_boundMax; }
    float boundRadius() const { return m_boundRadius; }
    bool boundInWorld() const { return (flags() & NODE_BOUNDWORLD) != 0; }
    // The frustum plane that culled the visual last, tried first at the next test.
    int& lastRejectingPlane() { return m_lastRejectingPlane; }

    // The body frame is the world rotation made orthonormal, placed at the bound box's centre; each
    // output may be null.
    void getBodyTransform(math::float3x4* body, math::float3x4* bodyInVisual,
                          math::float3x4* visualInBody) const;

private:
    int m_lastRejectingPlane;
    math::float3 m_boundMin;
    math::float3 m_boundMax;
    float m_boundRadius;
};

} // namespace hgr
