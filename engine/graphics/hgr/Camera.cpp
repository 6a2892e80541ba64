/*
 * Prepares and draws one frame of a scene tree. The one-argument render() gathers nodes and
 * lights, caches world transforms by node index, culls visuals into a depth-sorted list, and draws
 * that list once per shader priority. Each step reads what the one before it left in the members,
 * so their order is fixed. Angle scaling, mirroring and the light sorter in use are set for the
 * duration of drawing and undone by destructors.
 */
#include "hgr/Camera.h"

#include "gr/Context.h"
#include "hgr/PipeSetup.h"
#include "hgr/Visual.h"
#include "lang/quicksort.h"

namespace hgr
{

namespace
{

const int MAX_LIGHTS = 8;

// Gives getLightsSortedByDistance() something to return by reference when no sorter is in use.
const lang::Array<Light*> NO_LIGHTS;

bool isDrawnClass(const Node& node)
{
    // cullVisuals() casts a node to Visual on the strength of this test alone, so every class id
    // from 0x60 up to and including NODE_PARTICLESYSTEM must belong to a Visual.
    return node.classId() >= 0x60 && node.classId() <= Node::NODE_PARTICLESYSTEM;
}

} // namespace

void Camera::Statistics::reset()
{
    visualsExamined = 0;
    visualsVisible = 0;
}

Camera::ScaledFov::ScaledFov(Camera& camera, const gr::Context& context)
    : m_camera(camera), m_angle(camera.m_frustum.fov()), m_mode(camera.m_frustum.fovMode())
{
    // The unscaled angle is already saved by the initializers, so the destructor restores it
    // exactly instead of undoing the arithmetic. An angle of 1.2 with scale 0.5 and bias 0.1 draws
    // at 0.7 and then returns to 1.2.
    const math::float2& scaleBias = context.getFovScaleBias();
    camera.m_frustum.setFov(m_angle * scaleBias.x + scaleBias.y, m_mode);
}

Camera::ScaledFov::~ScaledFov()
{
    m_camera.m_frustum.setFov(m_angle, m_mode);
}

Camera::Camera()
    : m_worldTransform(1.0f), m_viewTransform(1.0f), m_customProjection(1.0f), m_viewProjection(1.0f),
      m_lightSorterInUse(nullptr), m_projectionType(PROJECTION_PERSPECTIVE)
{
    setClassId(NODE_CAMERA);
}

// The sorter in use is not copied, because during drawing it can point at the other camera's own
// m_lightSorter.
Camera::Camera(const Camera& other)
    : Node(other), m_frustum(other.m_frustum), m_worldTransform(other.m_worldTransform),
      m_viewTransform(other.m_viewTransform), m_customProjection(other.m_customProjection),
      m_viewProjection(other.m_viewProjection), m_lightSorterInUse(nullptr),
      m_projectionType(other.m_projectionType)
{
}

Node* Camera::clone() const
{
    return new Camera(*this);
}

void Camera::setCustomProjection(const math::float4x4& projection)
{
    m_customProjection = projection;
    m_projectionType = PROJECTION_CUSTOM;
}

math::float3x4 Camera::viewTransform() const
{
    // Computed from the tree as it stands now, while cachedViewTransform() keeps the value of the
    // last preparation.
    return worldTransform().inverse();
}

// The translation column is left alone, so the position stays put. A second call restores the
// first column, and render() relies on this to undo its mirroring.
void Camera::mirrorXAxis()
{
    math::float3x4 transform = this->transform();
    for (int row = 0; row < 3; ++row)
    {
        transform.m[row][0] = -transform.m[row][0];
    }
    setTransform(transform);
}

// ---- Drawing

void Camera::render(gr::Context* context)
{
    const ScaledFov scaledFov(*this, *context);
    // The N3D back end draws with the other handedness: the camera is mirrored while it draws.
    struct Mirrored
    {
        // Null on other platforms, which makes the destructor do nothing.
        Camera* camera;
        ~Mirrored()
        {
            if (camera)
            {
                camera->mirrorXAxis();
            }
        }
    } const mirrored{context->platform() == gr::Context::PLATFORM_N3D ? this : nullptr};
    // This has to come before cacheTransforms(), which derives the view transform, and through it
    // culling and depth, from the camera's transform.
    if (mirrored.camera)
    {
        mirrorXAxis();
    }
    PipeSetup::getNodes(this, m_nodes);
    PipeSetup::getLights(m_nodes, m_lightSorter);
    cacheTransforms(context, m_nodes);
    cullVisuals(m_nodes, m_visuals);
    // Shaders are collected from the visuals that survived culling, so the priorities below come
    // from those visuals alone.
    PipeSetup::getShaders(m_visuals, m_shaders);
    PipeSetup::getPriorities(m_shaders, m_priorities);
    render(context, -100, 100, m_visuals, m_priorities, &m_lightSorter);
}

void Camera::cacheTransforms(gr::Context* context, const lang::Array<Node*>& nodes)
{
    m_transforms.resize(nodes.size());
    for (int i = 0; i < nodes.size(); ++i)
    {
        Node* const node = nodes[i];
        const Node* const parent = node->parent();
        // Parents precede their children, so a parent of the list is already cached.
        const int parentIndex = parent ? parent->transformIndex() : -1;
        // The stored index may be left from another list, so it counts only if it lies before i
        // and that slot really holds the parent. With the parent at 0 and the child at 1, the
        // child's transform is m_transforms[0] times its local one. Otherwise worldTransform()
        // supplies it.
        m_transforms[i] = parentIndex >= 0 && parentIndex < i && nodes[parentIndex] == parent
                              ? m_transforms[parentIndex] * node->transform()
                              : node->worldTransform();
        node->setTransformIndex(i);
    }
    // Applied in a second pass: inside the loop above, a child would inherit the model transform
    // from its cached parent and then receive it again. The camera's own transforms below do not
    // include it.
    if (context->customModelTransformEnabled())
    {
        const math::float3x4& model = context->customModelTransform();
        for (math::float3x4& transform : m_transforms)
        {
            transform = model * transform;
        }
    }
    // Set before the projection and the culling planes, both of which are taken from the frustum.
    m_frustum.setAspect(context->aspect());
    m_worldTransform = worldTransform();
    m_viewTransform = m_worldTransform.inverse();
    switch (m_projectionType)
    {
    case PROJECTION_ORTHOGRAPHIC:
        context->setOrthographicProjection();
        break;
    case PROJECTION_CUSTOM:
        context->setProjection(m_customProjection);
        break;
    default:
        context->setPerspectiveProjection(horizontalFov(), front(), back(), m_frustum.aspect());
        break;
    }
    // On N3D the matrix keeps the value it had before this call.
    if (context->platform() != gr::Context::PLATFORM_N3D)
    {
        m_viewProjection = context->projectionTransform() * m_viewTransform;
    }
}

void Camera::cullVisuals(const lang::Array<Node*>& nodes, lang::Array<Visual*>& visuals)
{
    math::float4 planes[6];
    // The planes come from the cached world transform, so cacheTransforms() must run first.
    m_frustum.getPlanes(m_worldTransform, planes);
    m_depths.clear();
    visuals.clear();
    m_statistics.reset();
    const bool orthographic = m_projectionType == PROJECTION_ORTHOGRAPHIC;
    for (Node* const node : nodes)
    {
        if (!node->enabled() || !isDrawnClass(*node))
        {
            continue;
        }
        Visual* const visual = static_cast<Visual*>(node);
        ++m_statistics.visualsExamined;
        const math::float3x4 world = cachedTransform(*node);
        // Orthographic cameras skip the frustum test, as do visuals whose radius is MAX_BOUND;
        // these always pass.
        if (!orthographic && visual->boundRadius() != Visual::MAX_BOUND)
        {
            // World-space bounds are tested as they are; local ones are tested as a box oriented
            // by the node's cached transform.
            const int inside = visual->boundInWorld()
                                   ? ViewFrustum::testAABox(visual->boundMin(), visual->boundMax(), planes,
                                                            visual->lastRejectingPlane())
                                   : ViewFrustum::testOBox(world, visual->boundMin(), visual->boundMax(),
                                                           planes, visual->lastRejectingPlane());
            if (!inside)
            {
                continue;
            }
        }
        VisualSorter sorter;
        sorter.visual = visual;
        // Only the third row of the view transform is needed, giving the view-space z of the
        // visual's origin, not of its bound's centre. With the row (0, 0, 1, 10), an origin at z =
        // 5 gets depth 15.
        sorter.depth = m_viewTransform.m[2][0] * world.m[0][3] + m_viewTransform.m[2][1] * world.m[1][3] +
                       m_viewTransform.m[2][2] * world.m[2][3] + m_viewTransform.m[2][3];
        m_depths.add(sorter);
        ++m_statistics.visualsVisible;
    }
    lang::quicksort(m_depths.begin(), m_depths.end());
    visuals.resize(m_depths.size());
    for (int i = 0; i < m_depths.size(); ++i)
    {
        visuals[i] = m_depths[i].visual;
    }
}

void Camera::render(gr::Context* context, int minPriority, int maxPriority,
                    const lang::Array<Visual*>& visuals, const lang::Array<int>& priorities,
                    LightSorter* lightSorter)
{
    // Clears the slot however drawing ends, including by an exception, so no sorter stays
    // reachable afterwards.
    struct InUse
    {
        LightSorter*& slot;
        ~InUse() { slot = nullptr; }
    } const inUse{m_lightSorterInUse};
    m_lightSorterInUse = lightSorter;
    for (const int priority : priorities)
    {
        if (priority < minPriority || priority > maxPriority)
        {
            continue;
        }
        // Comparing with 0 also catches negative odd priorities, since -3 % 2 is -1.
        if (priority % 2 != 0)
        {
            for (int i = visuals.size() - 1; i >= 0; --i)
            {
                visuals[i]->render(context, this, priority);
            }
        }
        else
        {
            for (Visual* const visual : visuals)
            {
                visual->render(context, this, priority);
            }
        }
    }
}

math::float3x4 Camera::cachedTransform(const Node& node) const
{
    // An index outside the cache, such as a negative one, falls back to computing the transform.
    const int index = node.transformIndex();
    return index >= 0 && index < m_transforms.size() ? m_transforms[index] : node.worldTransform();
}

const lang::Array<Light*>& Camera::getLightsSortedByDistance(const math::float3& point) const
{
    return m_lightSorterInUse ? m_lightSorterInUse->getLightsByDistance(point, MAX_LIGHTS) : NO_LIGHTS;
}

} // namespace hgr
