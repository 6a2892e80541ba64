/*
 * Checks how a LightSorter gathers the lights of a scene tree and hands them back by distance from
 * a point. Each test builds its own scene of numbered lights, has the sorter collect from the
 * root, then compares the returned ids with the expected order. Since a light's id equals its x
 * coordinate, the expected lists can be read as positions.
 */
#include "hgr/LightSorter.h"

#include "hgr/Light.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using hgr::Light;
using hgr::LightSorter;

// Lights on the x axis at 1, 2, ..., count, linked below a root, handed out from the farthest.
struct Lights
{
    explicit Lights(int count)
    {
        for (int i = count; i >= 1; --i)
        {
            Light* const light = new Light();
            light->setPosition(math::float3(static_cast<float>(i), 0.0f, 0.0f));
            light->setID(i);
            light->linkTo(root.ptr());
            all.push_back(light);
        }
    }
    lang::Ptr<hgr::Node> root = new hgr::Node();
    // Plain pointers: the references belong to the root's child list, so the entries stay valid
    // while the root lives. Entry i has id count - i; with count 4, all[0] is id 4 and all[3] is
    // id 1.
    std::vector<Light*> all;
};

std::vector<int> ids(const lang::Array<Light*>& lights)
{
    std::vector<int> result;
    for (const Light* light : lights)
    {
        result.push_back(light->id());
    }
    return result;
}

TEST(LightSorter, GivesTheNearestLightsFirstUpToTheCount)
{
    Lights lights(10);
    LightSorter sorter;
    sorter.collectLights(lights.root.ptr());
    EXPECT_EQ(sorter.lights(), 10);
    EXPECT_EQ(ids(sorter.getLightsByDistance(math::float3(0, 0, 0), 8)),
              (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(ids(sorter.getLightsByDistance(math::float3(10, 0, 0), 3)), (std::vector<int>{10, 9, 8}));

    Lights few(3);
    // Collecting again replaces the ten lights gathered before; otherwise more than three ids
    // would come back.
    sorter.collectLights(few.root.ptr());
    EXPECT_EQ(ids(sorter.getLightsByDistance(math::float3(0, 0, 0), 8)), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(sorter.getLightsByDistance(math::float3(0, 0, 0), 0).size(), 0);
}

TEST(LightSorter, CollectsTheEnabledLightsOnlyAndHoldsThem)
{
    Lights lights(4);
    lights.all[0]->setEnabled(false);
    // Not a light: a plain node beside them.
    (new hgr::Node())->linkTo(lights.root.ptr());
    LightSorter sorter;
    sorter.collectLights(lights.root.ptr());
    EXPECT_EQ(ids(sorter.getLightsByDistance(math::float3(0, 0, 0), 8)), (std::vector<int>{1, 2, 3}));
    // One reference from the root's list and one from the sorter.
    EXPECT_EQ(lights.all[1]->referenceCount(), 2);

    sorter.removeLights();
    EXPECT_EQ(sorter.lights(), 0);
    EXPECT_EQ(lights.all[1]->referenceCount(), 1);

    // A light added by hand keeps the position it had then.
    sorter.addLight(lights.all[3]);
    lights.all[3]->setPosition(math::float3(100, 0, 0));
    EXPECT_EQ(ids(sorter.getLightsByDistance(math::float3(1, 0, 0), 8)), std::vector<int>{1});
}

} // namespace
