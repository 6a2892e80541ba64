/*
 * Gathers lights with a snapshot of their world positions and ranks them by distance from a point.
 * collectLights() or addLight() fills the records, and getLightsByDistance() then sorts pointers
 * to them. A light that moves afterwards has to be collected again to be ranked by its new place.
 */
#include "hgr/LightSorter.h"

#include "lang/quicksort.h"

namespace hgr
{

LightSorter::LightSorter() = default;

void LightSorter::addLight(Light* light)
{
    LightData data;
    data.light = light;
    data.position = light->worldTransform().translation();
    m_lights.add(data);
}

void LightSorter::removeLights()
{
    m_lights.clear();
    m_sorted.clear();
    m_result.clear();
}

void LightSorter::collectLights(Node* root)
{
    removeLights();
    for (Node* node = root; node; node = node->next(root))
    {
        if (node->enabled() && node->classId() == Node::NODE_LIGHT)
        {
            addLight(static_cast<Light*>(node));
        }
    }
}

const lang::Array<Light*>& LightSorter::getLightsByDistance(const math::float3& point, int maxCount)
{
    // Rebuilt on every call, because the entries point into m_lights, whose records may move when
    // lights are added.
    m_sorted.resize(m_lights.size());
    for (int i = 0; i < m_lights.size(); ++i)
    {
        LightData& data = m_lights[i];
        const math::float3 offset = data.position - point;
        // The squared distance gives the same order without a square root.
        data.distance = math::dot(offset, offset);
        m_sorted[i].data = &data;
    }
    lang::quicksort(m_sorted.begin(), m_sorted.end());
    // A maxCount of zero or less gives an empty result.
    const int count = maxCount < m_sorted.size() ? (maxCount > 0 ? maxCount : 0) : m_sorted.size();
    m_result.resize(count);
    for (int i = 0; i < count; ++i)
    {
        m_result[i] = m_sorted[i].data->light.ptr();
    }
    return m_result;
}

} // namespace hgr
