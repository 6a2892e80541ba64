/*
 * Keeps the bounding volume of a drawable node and derives a rigid body frame from it. A new
 * visual starts unbounded; the box setters replace the extent and record through a node flag which
 * space it is in.
 */
#include "hgr/Visual.h"

namespace hgr
{

Visual::Visual()
    : m_lastRejectingPlane(0), m_boundMin(-MAX_BOUND, -MAX_BOUND, -MAX_BOUND),
      m_boundMax(MAX_BOUND, MAX_BOUND, MAX_BOUND), m_boundRadius(MAX_BOUND)
{
    setClassId(NODE_VISUAL);
}

Visual::Visual(const Visual& other)
    : Node(other), m_lastRejectingPlane(other.m_lastRejectingPlane), m_boundMin(other.m_boundMin),
      m_boundMax(other.m_boundMax), m_boundRadius(other.m_boundRadius)
{
}

Node* Visual::clone() const
{
    return nullptr;
}

void Visual::setBoundBox(const math::float3& boundMin, const math::float3& boundMax)
{
    m_boundMin = boundMin;
    m_boundMax = boundMax;
    // The flag has to change together with the box, since boundInWorld reads it to tell how the
    // same two corners are meant.
    setFlag(NODE_BOUNDWORLD, false);
}

void Visual::setBoundBoxWorld(const math::float3& boundMin, const math::float3& boundMax)
{
    m_boundMin = boundMin;
    m_boundMax = boundMax;
    setFlag(NODE_BOUNDWORLD, true);
}

void Visual::setBoundInfinity()
{
    m_boundMin = math::float3(-MAX_BOUND, -MAX_BOUND, -MAX_BOUND);
    m_boundMax = math::float3(MAX_BOUND, MAX_BOUND, MAX_BOUND);
}

void Visual::getBodyTransform(math::float3x4* body, math::float3x4* bodyInVisual,
                              math::float3x4* visualInBody) const
{
    const math::float3x4 world = worldTransform();
    const math::float3 centre = (m_boundMin + m_boundMax) * 0.5f;
    // The rotation loses its scale but the centre goes through the full transform: with scale 3, a
    // box from 0 to 2 on each axis has its centre at 3 from the node's position along each axis.
    const math::float3x4 bodyTransform(world.rotation().orthonormalize(), world.transform(centre));
    if (body)
    {
        *body = bodyTransform;
    }
    if (bodyInVisual)
    {
        *bodyInVisual = world.inverse() * bodyTransform;
    }
    if (visualInBody)
    {
        *visualInBody = bodyTransform.inverse() * world;
    }
}

} // namespace hgr
