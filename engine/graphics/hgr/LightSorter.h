#pragma once

#include "hgr/Light.h"
#include "lang/Array.h"
#include "lang/Ptr.h"
#include "math/float3.h"

namespace hgr
{

class Node;

// The lights of a scene with their world positions, for finding the ones nearest to a point.
class LightSorter
{
public:
    struct LightData
    {
        float distance = 0.0f;
        lang::Ptr<Light> light;
        math::float3 position;
    };

    // Refers to a record, so that sorting moves no references.
    struct LightSortValue
    {
        LightData* data = nullptr;

        bool operator<(const LightSortValue& other) const { return data->distance < other.data->distance; }
    };

    LightSorter();
    LightSorter(const LightSorter&) = delete;
    LightSorter& operator=(const LightSorter&) = delete;

    // Keeps a reference and the light's world position of now.
    void addLight(Light* light);
    void removeLights();
    // Replaces the lights by the enabled ones of root's subtree.
    void collectLights(Node* root);
    // The at most maxCount lights nearest to the point, nearest first; valid until the next call.
    const lang::Array<Light*>& getLightsByDistance(const math::float3& point, int maxCount);

    int lights() const { return m_lights.size(); }

private:
    lang::Array<Light*> m_result;
    lang::Array<LightData> m_lights;
    lang::Array<LightSortValue> m_sorted;
};

} // namespace hgr
