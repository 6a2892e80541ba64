/*
 * Tests that both projections map depth to 0..1, using points on the view axis with w = 1.
 */
#include "world/base/math/ProjectionUtils.h"

#include <gtest/gtest.h>

namespace zq
{
namespace
{

TEST(ProjectionUtils, PerspectiveMapsTheNearAndFarPlanesToZeroAndOne)
{
    Mat4 m;
    ProjectionUtils::CreatePerspectiveMatrix(m, 1.0f, 1.5f, 2.0f, 10.0f);
    for (const float z : {2.0f, 10.0f})
    {
        // Only elements of the z and w columns matter here, since x and y are zero.
        const float clipZ = z * m.m[10] + m.m[14];
        const float clipW = z * m.m[11] + m.m[15];
        EXPECT_NEAR(clipZ / clipW, z == 2.0f ? 0.0f : 1.0f, 1e-5);
    }
}

TEST(ProjectionUtils, OrthographicMapsTheDepthRangeToZeroAndOne)
{
    Mat4 m;
    ProjectionUtils::CreateOrthographicMatrix(m, 4.0f, 2.0f, 1.0f, 5.0f);
    EXPECT_FLOAT_EQ(1.0f * m.m[10] + m.m[14], 0.0f);
    EXPECT_FLOAT_EQ(5.0f * m.m[10] + m.m[14], 1.0f);
    // y = 2 lands on 1 and x = 4 on -1: the sizes are half extents, and x is mirrored.
    EXPECT_FLOAT_EQ(2.0f * m.m[5], 1.0f);
    EXPECT_FLOAT_EQ(4.0f * m.m[0], -1.0f);
}

} // namespace
} // namespace zq
