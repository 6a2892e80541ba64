/*
 * Checks how a view frustum derives one view angle from the other through the aspect ratio, and
 * how boxes and spheres are culled against its six planes. The first two tests need only a
 * frustum. The others share a fixture that extracts the planes once and hands them to the static
 * tests, which return 1 for a kept volume and 0 for a rejected one. The plane index passed along
 * goes in as the plane to try first and comes out as the plane that rejected.
 */
#include "hgr/ViewFrustum.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using hgr::ViewFrustum;

// The two default angles must agree through the aspect: 2 * atan(tan(1.57 / 2) / 1.33) is about
// 1.2886.
TEST(ViewFrustum, DefaultKeepsTheVerticalAngleOfAQuarterTurnAcross)
{
    const ViewFrustum frustum;
    EXPECT_NEAR(frustum.verticalFov(), 1.2886f, 1e-4f);
    EXPECT_NEAR(frustum.horizontalFov(), 1.57f, 1e-5f);
    EXPECT_EQ(frustum.fovMode(), ViewFrustum::FOV_VERTICAL);
    EXPECT_FLOAT_EQ(frustum.aspect(), 1.33f);
    EXPECT_FLOAT_EQ(frustum.front(), 1.0f);
    EXPECT_FLOAT_EQ(frustum.back(), 10000.0f);
}

TEST(ViewFrustum, KeptAngleFollowsItsModeAndTheOtherTheAspect)
{
    ViewFrustum frustum;
    frustum.setAspect(2.0f);
    frustum.setHorizontalFov(1.0f);
    EXPECT_FLOAT_EQ(frustum.horizontalFov(), 1.0f);
    EXPECT_NEAR(frustum.verticalFov(), 2.0f * std::atan(std::tan(0.5f) / 2.0f), 1e-6f);
    // At aspect 1 both angles are equal, so the derived vertical angle has to grow from about
    // 0.533 to 1.
    frustum.setAspect(1.0f);
    EXPECT_NEAR(frustum.verticalFov(), 1.0f, 1e-6f);

    // Switches the kept angle: the vertical one now stays at 1, and doubling the aspect widens the
    // horizontal one to about 1.659.
    frustum.setVerticalFov(1.0f);
    frustum.setAspect(2.0f);
    EXPECT_NEAR(frustum.horizontalFov(), 2.0f * std::atan(std::tan(0.5f) * 2.0f), 1e-6f);

    float width = 0.0f;
    float height = 0.0f;
    float front = 0.0f;
    frustum.setFront(2.0f);
    frustum.getViewDimensions(&width, &height, &front);
    // The dimensions are measured on the front plane: 2 * 2 * tan(1.659 / 2) is about 4.37 across,
    // and half of that up at aspect 2.
    EXPECT_NEAR(width, 2.0f * 2.0f * std::tan(frustum.horizontalFov() / 2.0f), 1e-5f);
    EXPECT_NEAR(height, width / 2.0f, 1e-5f);
    EXPECT_EQ(front, 2.0f);
}

// A camera at the origin looking along +z with a quarter turn across and up, front 1, back 100.
class ViewFrustumPlanes : public ::testing::Test
{
protected:
    ViewFrustumPlanes()
    {
        // With aspect 1 the side planes lie at |x| = z and |y| = z, which makes the cases easy to
        // work out by hand. The planes are a snapshot, so getPlanes has to follow the setters.
        frustum.setAspect(1.0f);
        frustum.setHorizontalFov(1.5707964f);
        frustum.setBack(100.0f);
        frustum.getPlanes(math::float3x4(1.0f), planes);
    }

    int aaBox(const math::float3& centre, float half, int& lastPlane) const
    {
        const math::float3 extent(half, half, half);
        return ViewFrustum::testAABox(centre - extent, centre + extent, planes, lastPlane);
    }

    ViewFrustum frustum;
    // A test may overwrite these, because googletest builds a new fixture object for each test.
    math::float4 planes[6];
};

TEST_F(ViewFrustumPlanes, BoxesOutsideOnePlaneAreRejectedByIt)
{
    struct Case
    {
        math::float3 centre;
        int result;
        int plane;
    };
    // The planes are ordered left, right, front, back, top, bottom. The box at x = -10.5 spans x
    // from -11.5 to -9.5 and z from 9 to 11, so its corner at x = -9.5, z = 11 is inside the left
    // plane and the box is kept.
    const Case cases[] = {
        {{0, 0, 10}, 1, 0},    {{-20, 0, 10}, 0, 0},    {{20, 0, 10}, 0, 1},
        {{0, 0, -0.5f}, 0, 2}, {{0, 0, 200}, 0, 3},     {{0, 20, 10}, 0, 4},
        {{0, -20, 10}, 0, 5},  {{-10.5f, 0, 10}, 1, 0}, {{0, 0, 0.5f}, 1, 0},
    };
    for (const Case& c : cases)
    {
        int lastPlane = 0;
        EXPECT_EQ(aaBox(c.centre, 1.0f, lastPlane), c.result)
            << c.centre.x << " " << c.centre.y << " " << c.centre.z;
        EXPECT_EQ(lastPlane, c.plane) << c.centre.x << " " << c.centre.y << " " << c.centre.z;
    }
}

TEST_F(ViewFrustumPlanes, TheLastRejectingPlaneIsTriedFirst)
{
    // Outside the left and the bottom plane at once: the plane tried first reports it.
    int lastPlane = 0;
    EXPECT_EQ(aaBox(math::float3(-30, -30, 10), 1.0f, lastPlane), 0);
    EXPECT_EQ(lastPlane, 0);
    lastPlane = 5;
    EXPECT_EQ(aaBox(math::float3(-30, -30, 10), 1.0f, lastPlane), 0);
    EXPECT_EQ(lastPlane, 5);
    int sphereLast = 5;
    EXPECT_EQ(ViewFrustum::testSphere(math::float3x4(math::float3x3(1.0f), math::float3(-30, -30, 10)), 1.0f,
                                      planes, sphereLast),
              0);
    EXPECT_EQ(sphereLast, 5);
    sphereLast = 1;
    EXPECT_EQ(ViewFrustum::testSphere(math::float3x4(math::float3x3(1.0f), math::float3(-30, -30, 10)), 1.0f,
                                      planes, sphereLast),
              0);
    EXPECT_EQ(sphereLast, 5) << "from plane 1 on, the bottom plane comes before the left one";
}

TEST_F(ViewFrustumPlanes, OrientedBoxesAndSpheresArePlacedByTheirTransform)
{
    int lastPlane = 0;
    const math::float3 boxMin(-1, -1, -1);
    const math::float3 boxMax(1, 1, 1);
    EXPECT_EQ(ViewFrustum::testOBox(math::float3x4(math::float3x3(1.0f), math::float3(0, 0, 10)), boxMin,
                                    boxMax, planes, lastPlane),
              1);
    EXPECT_EQ(ViewFrustum::testOBox(math::float3x4(math::float3x3(1.0f), math::float3(-20, 0, 10)), boxMin,
                                    boxMax, planes, lastPlane),
              0);
    EXPECT_EQ(lastPlane, 0);
    // Scaled by 15 the box reaches back into the view.
    EXPECT_EQ(ViewFrustum::testOBox(math::float3x4(math::float3x3(15.0f), math::float3(-20, 0, 10)), boxMin,
                                    boxMax, planes, lastPlane),
              1);

    lastPlane = 0;
    // The centre lies 2 / sqrt(2), about 1.41, outside the left plane: a radius of 1 falls short
    // of the view and a radius of 2 reaches into it.
    const math::float3x4 aside(math::float3x3(1.0f), math::float3(-12, 0, 10));
    EXPECT_EQ(ViewFrustum::testSphere(aside, 1.0f, planes, lastPlane), 0);
    EXPECT_EQ(ViewFrustum::testSphere(aside, 2.0f, planes, lastPlane), 1);
    // A scaled transform scales the radius by its longest axis.
    EXPECT_EQ(ViewFrustum::testSphere(math::float3x4(math::float3x3(2.0f), math::float3(-12, 0, 10)), 1.0f,
                                      planes, lastPlane),
              1);
}

TEST_F(ViewFrustumPlanes, FollowTheCameraWorldTransform)
{
    // Turned half around, the camera looks along -z.
    frustum.getPlanes(
        math::float3x4(math::float3x3(math::float3(0, 1, 0), 3.1415927f), math::float3(0, 0, 50)), planes);
    int lastPlane = 0;
    EXPECT_EQ(aaBox(math::float3(0, 0, 40), 1.0f, lastPlane), 1);
    // Seen from z = 50 the box lies 0.3 to 0.7 ahead, nearer than the front distance of 1, so
    // plane 2 rejects it.
    EXPECT_EQ(aaBox(math::float3(0, 0, 49.5f), 0.2f, lastPlane), 0);
    EXPECT_EQ(lastPlane, 2);
}

} // namespace
