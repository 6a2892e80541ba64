#pragma once

#include "hgr/LightSorter.h"
#include "hgr/Node.h"
#include "hgr/ViewFrustum.h"
#include "lang/Array.h"
#include "math/float3x4.h"
#include "math/float4x4.h"

namespace gr
{
class Context;
class Shader;
} // namespace gr

namespace hgr
{

class Visual;

// Draws the scene tree it belongs to: caches every node's world transform, sets the projection on the
// rendering context, culls the visuals against its frustum, sorts them by depth, and asks each to draw
// itself once per shader priority, from the highest priority down; at odd priorities the farthest
// visual draws first, at even ones the nearest.
class Camera : public Node
{
public:
    // The last culling pass: visual nodes examined and those that passed.
    struct Statistics
    {
        int visualsExamined = 0;
        int visualsVisible = 0;

        void reset();
    };

    struct VisualSorter
    {
        Visual* visual = nullptr;
        float depth = 0.0f;

        bool operator<(const VisualSorter& other) const { return depth < other.depth; }
    };

    enum ProjectionType : int
    {
        PROJECTION_PERSPECTIVE = 0,
        PROJECTION_ORTHOGRAPHIC = 1,
        PROJECTION_CUSTOM = 2
    };

    // Scales the frustum's angle by the context's field-of-view scale and bias for a scope, in the
    // frustum's own mode, and puts the angle back at its end.
    class ScaledFov
    {
    public:
        ScaledFov(Camera& camera, const gr::Context& context);
        ~ScaledFov();
        ScaledFov(const ScaledFov&) = delete;
        ScaledFov& operator=(const ScaledFov&) = delete;

    private:
        Camera& m_camera;
        float m_angle;
        ViewFrustum::FovMode m_mode;
    };

    Camera();
    // The node, the frustum, the cached transforms, the matrices and the projection type; the scratch
    // lists and the light sorter start empty.
    Camera(const Camera& other);

    Node* clone() const override;

    void setPerspectiveProjection() { m_projectionType = PROJECTION_PERSPECTIVE; }
    void setOrthographicProjection() { m_projectionType = PROJECTION_ORTHOGRAPHIC; }
    void setCustomProjection(const math::float4x4& projection);
    ProjectionType projectionType() const { return m_projectionType; }

    void setHorizontalFov(float angle) { m_frustum.setHorizontalFov(angle); }
    void setVerticalFov(float angle) { m_frustum.setVerticalFov(angle); }
    float horizontalFov() const { return m_frustum.horizontalFov(); }
    float verticalFov() const { return m_frustum.verticalFov(); }
    void setFront(float front) { m_frustum.setFront(front); }
    void setBack(float back) { m_frustum.setBack(back); }
    float front() const { return m_frustum.front(); }
    float back() const { return m_frustum.back(); }
    ViewFrustum& frustum() { return m_frustum; }
    const ViewFrustum& frustum() const { return m_frustum; }

    // The inverse of worldTransform().
    math::float3x4 viewTransform() const;
    // Negates the first column of the local transform.
    void mirrorXAxis();

    // Prepares and draws the whole tree the camera belongs to.
    void render(gr::Context* context);

    // ---- The steps of preparing and drawing

    // Caches the world transforms of nodes given in pre-order, the camera's own world and view
    // transforms, and sets the projection on the context.
    void cacheTransforms(gr::Context* context, const lang::Array<Node*>& nodes);
    // The enabled visuals of the nodes that pass the frustum, nearest first.
    void cullVisuals(const lang::Array<Node*>& nodes, lang::Array<Visual*>& visuals);
    // Draws the visuals once per priority of the list within the range.
    void render(gr::Context* context, int minPriority, int maxPriority, const lang::Array<Visual*>& visuals,
                const lang::Array<int>& priorities, LightSorter* lightSorter);
    // While drawing: the at most 8 lights nearest to the point; outside drawing none.
    const lang::Array<Light*>& getLightsSortedByDistance(const math::float3& point) const;

    // ---- What preparation cached

    const math::float3x4& cachedWorldTransform() const { return m_worldTransform; }
    const math::float3x4& cachedViewTransform() const { return m_viewTransform; }
    const math::float4x4& viewProjection() const { return m_viewProjection; }
    // A node's world transform as cached by its transform index; computed for a node the cache lacks.
    math::float3x4 cachedTransform(const Node& node) const;
    const Statistics& statistics() const { return m_statistics; }

private:
    Statistics m_statistics;
    ViewFrustum m_frustum;
    math::float3x4 m_worldTransform;
    math::float3x4 m_viewTransform;
    math::float4x4 m_customProjection;
    math::float4x4 m_viewProjection;
    lang::Array<math::float3x4> m_transforms;
    lang::Array<Node*> m_nodes;
    lang::Array<Visual*> m_visuals;
    lang::Array<gr::Shader*> m_shaders;
    lang::Array<int> m_priorities;
    LightSorter m_lightSorter;
    LightSorter* m_lightSorterInUse;
    lang::Array<VisualSorter> m_depths;
    ProjectionType m_projectionType;
};

} // namespace hgr
