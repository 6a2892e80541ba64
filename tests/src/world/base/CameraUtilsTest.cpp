/*
 * Exercises the look-at and orbit matrices by moving known points through them, then the level
 * camera: clamping, pixel mapping and edge panning. Matrices take row vectors, with the
 * translation in elements 12 to 14. The pan tests call Update repeatedly on one camera, so the
 * edge timer, the centre and the corner flag carry over between calls, and changes to the level
 * controls arrive as actions in the queue.
 */
#include "world/base/CameraUtils.h"

#include <gtest/gtest.h>

namespace zq
{
namespace
{

// Rotate leaves the translation out, so it is added here to treat p as a point; w is set to 1
// whatever p held.
Vec4 Transform(const Vec4& p, const Mat4& m)
{
    const Vec4 turned = Rotate(p, m);
    return {turned.x + m.m[12], turned.y + m.m[13], turned.z + m.m[14], 1.0f};
}

// w is not compared, since Transform always sets it to 1.
void ExpectNear(const Vec4& a, const Vec4& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(CameraUtils, LookAtPutsTheTargetAheadOfTheEye)
{
    Mat4 m;
    const Vec4 eye = {1.0f, 2.0f, -5.0f, 1.0f};
    CameraUtils::CreateLookAtMatrix(m, eye, Vec4{1.0f, 2.0f, 5.0f, 1.0f}, Vec4{0.0f, 1.0f, 0.0f, 0.0f});
    // The eye becomes the origin, the target lies 5 - (-5) = 10 units along +z, and a point one
    // unit above the eye keeps its height of 1.
    ExpectNear(Transform(eye, m), Vec4{0.0f, 0.0f, 0.0f, 1.0f});
    ExpectNear(Transform(Vec4{1.0f, 2.0f, 5.0f, 1.0f}, m), Vec4{0.0f, 0.0f, 10.0f, 1.0f});
    ExpectNear(Transform(Vec4{1.0f, 3.0f, -5.0f, 1.0f}, m), Vec4{0.0f, 1.0f, 0.0f, 1.0f});
}

TEST(CameraUtils, OrbitCameraLooksAtItsTargetFromItsDistance)
{
    const Vec4 target = {2.0f, 1.0f, 0.0f, 1.0f};
    const Vec4 eye = CameraUtils::GetCameraPosWS(target, 0.8f, 0.3f, 4.0f);
    const float dx = eye.x - target.x;
    const float dy = eye.y - target.y;
    const float dz = eye.z - target.z;
    // The squared distance is compared with 4 * 4 = 16, so no root is needed.
    EXPECT_NEAR(dx * dx + dy * dy + dz * dz, 16.0f, 1e-3);

    Mat4 m;
    CameraUtils::CreateWorldToCameraTransform(m, target, 0.8f, 0.3f, 4.0f);
    ExpectNear(Transform(eye, m), Vec4{0.0f, 0.0f, 0.0f, 1.0f});
    ExpectNear(Transform(target, m), Vec4{0.0f, 0.0f, 4.0f, 1.0f});
}

// The level camera

struct ClampCase
{
    float zoom;
    Vec2 requested;
    Vec2 clamped;
};

class CameraClamp : public testing::TestWithParam<ClampCase>
{
};

TEST_P(CameraClamp, ViewNeverShowsBeyondTheLevel)
{
    const ClampCase& c = GetParam();
    Camera camera(1024);
    camera.zoom = c.zoom;
    const Vec2 centre = CameraUtils::GetClampedCenter(camera, c.requested);
    EXPECT_FLOAT_EQ(centre.x, c.clamped.x);
    EXPECT_FLOAT_EQ(centre.y, c.clamped.y);
}

// At zoom 1 the view is 1024 by 638, as large as the level, so the centre has one legal place. At
// zoom 2 half the view is 256 by 159.5, which limits x to 256..768 and y to 159.5..478.5. At zoom
// 0.5 the limits cross: the lower x bound is 1024 and the upper one 0.
INSTANTIATE_TEST_SUITE_P(Cases, CameraClamp,
                         testing::Values(ClampCase{1.0f, {0.0f, 0.0f}, {512.0f, 319.0f}},
                                         ClampCase{1.0f, {900.0f, 600.0f}, {512.0f, 319.0f}},
                                         ClampCase{1.0f, {-50.0f, 1000.0f}, {512.0f, 319.0f}},
                                         ClampCase{2.0f, {600.0f, 300.0f}, {600.0f, 300.0f}},
                                         ClampCase{2.0f, {0.0f, 900.0f}, {256.0f, 478.5f}},
                                         ClampCase{2.0f, {1000.0f, 0.0f}, {768.0f, 159.5f}},
                                         // Zoomed out beyond the level, the lower bound wins.
                                         ClampCase{0.5f, {512.0f, 319.0f}, {1024.0f, 638.0f}}));

TEST(CameraUtils, PixelsAndCameraSpaceMapBothWays)
{
    Camera camera(2048);
    camera.zoom = 2.0f;
    camera.center = {600.0f, 400.0f};
    const Vec2 point = CameraUtils::PixelToScreenPos({1024.0f, 638.0f}, camera);
    EXPECT_FLOAT_EQ(point.x, 600.0f);
    EXPECT_FLOAT_EQ(point.y, 400.0f);
    // With a width of 2048 pixels and zoom 2, four pixels make one level unit, so the left edge
    // lies 1024 / 4 = 256 units from the centre.
    const Vec2 corner = CameraUtils::PixelToScreenPos({0.0f, 0.0f}, camera);
    EXPECT_FLOAT_EQ(corner.x, 600.0f - 256.0f);
    const Vec2 back = CameraUtils::ScreenToPixelPos({700.0f, 350.0f}, camera);
    const Vec2 there = CameraUtils::PixelToScreenPos(back, camera);
    EXPECT_FLOAT_EQ(there.x, 700.0f);
    EXPECT_FLOAT_EQ(there.y, 350.0f);
}

// A dragged item held 90 pixels from the screen's right edge, level with the view's centre; the
// controller keeps it under the finger, so in pixels it stays where it is.
class CameraEdgePan : public testing::Test
{
protected:
    // The target is worked out again from the same pixel on every call, because a pan moves the
    // level point under that pixel. A target kept from an earlier frame would slide towards the
    // middle of the view and end the pan.
    void Frame(float dt)
    {
        const Vec2 target = CameraUtils::PixelToScreenPos({934.0f, 319.0f}, camera);
        CameraUtils::Update(dt, camera, true, target, false, queue);
    }

    Camera camera{1024};
    ActionQueue queue;
};

TEST_F(CameraEdgePan, WaitsThenPansTowardsTheItemUntilTheLevelEnds)
{
    camera.zoom = 2.0f;
    // These frames add up to 0.39 seconds, still within the wait. The next one brings the total to
    // 0.41 and pans for its whole length: 0.02 * 300 = 6 units.
    for (int i = 0; i < 39; ++i)
    {
        Frame(0.01f);
    }
    EXPECT_FLOAT_EQ(camera.center.x, 512.0f);
    Frame(0.02f);
    EXPECT_NEAR(camera.center.x, 518.0f, 1e-3f);
    EXPECT_FLOAT_EQ(camera.center.y, 319.0f);
    Frame(0.5f);
    EXPECT_NEAR(camera.center.x, 668.0f, 1e-3f);
    // A full second would add 300 units and reach 968, but the clamp stops the centre at 1024 -
    // 256 = 768.
    Frame(1.0f);
    EXPECT_FLOAT_EQ(camera.center.x, 768.0f);
    EXPECT_EQ(queue.count, 0);

    // Without a dragged item the timer returns to zero, so the next drag has to wait again.
    CameraUtils::Update(0.1f, camera, false, {0.0f, 0.0f}, false, queue);
    EXPECT_FLOAT_EQ(camera.edgeTimer, 0.0f);
}

// Ten seconds at the edge is far longer than the wait, so it is the clamp and not the timer that
// holds the centre in place.
TEST_F(CameraEdgePan, ViewOfTheWholeLevelNeverMoves)
{
    for (int i = 0; i < 100; ++i)
    {
        Frame(0.1f);
    }
    EXPECT_FLOAT_EQ(camera.center.x, 512.0f);
    EXPECT_FLOAT_EQ(camera.center.y, 319.0f);
}

TEST_F(CameraEdgePan, ItemInTheControlCornerHidesTheControlsUntilItRises)
{
    camera.zoom = 2.0f;
    // With the fifth argument true, an item in the corner changes nothing and queues nothing; the
    // same position with false hides the controls.
    CameraUtils::Update(0.01f, camera, true, CameraUtils::PixelToScreenPos({50.0f, 40.0f}, camera), true,
                        queue);
    EXPECT_EQ(camera.corner, 0);
    CameraUtils::Update(0.01f, camera, true, CameraUtils::PixelToScreenPos({50.0f, 40.0f}, camera), false,
                        queue);
    EXPECT_EQ(camera.corner, 1);
    ASSERT_EQ(queue.count, 1);
    EXPECT_EQ(queue.actions[0].type, ActionType::HideLevelControls);
    // At height 80 the controls stay hidden and no second action is queued; by 95 they are back.
    // An action is queued on a change of state, not on every frame.
    CameraUtils::Update(0.01f, camera, true, CameraUtils::PixelToScreenPos({50.0f, 80.0f}, camera), false,
                        queue);
    EXPECT_EQ(queue.count, 1);
    CameraUtils::Update(0.01f, camera, true, CameraUtils::PixelToScreenPos({50.0f, 95.0f}, camera), false,
                        queue);
    EXPECT_EQ(camera.corner, 0);
    ASSERT_EQ(queue.count, 2);
    EXPECT_EQ(queue.actions[1].type, ActionType::ShowLevelControls);
}

} // namespace
} // namespace zq
