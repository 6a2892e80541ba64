/*
 * Tests a ray along +x against spheres beside it and behind it.
 */
#include "world/base/VolumeUtils.h"

#include <gtest/gtest.h>

namespace zq
{
namespace
{

TEST(VolumeUtils, RayMeetsSphereOnlyAheadAndWithinTheRadius)
{
    const Ray ray = {{0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 0.0f}};
    float t = 0.0f;
    // The centre lies exactly one radius from the ray: touching counts as a hit, at t = 5. Spheres
    // behind the origin do not.
    EXPECT_TRUE(VolumeUtils::AreIntersecting(ray, Sphere{{5.0f, 1.0f, 0.0f, 1.0f}, 1.0f}, t));
    EXPECT_FLOAT_EQ(t, 5.0f);
    EXPECT_FALSE(VolumeUtils::AreIntersecting(ray, Sphere{{5.0f, 1.5f, 0.0f, 1.0f}, 1.0f}, t));
    EXPECT_FALSE(VolumeUtils::AreIntersecting(ray, Sphere{{-5.0f, 0.0f, 0.0f, 1.0f}, 1.0f}, t));
}

} // namespace
} // namespace zq
