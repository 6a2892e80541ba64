/*
 * Checks that pipes join end to end when dragged and that balls pass through them. The drag test
 * sends one TouchState through GameItemUtils::UpdatePos and then ends the manipulation, without
 * stepping the world. The ball tests step a simulated world and convert the ball's position into
 * the pipe's frame after each step, so that the limits can be written as plain bounds on x and y.
 */
#include "../ItemTestHelpers.h"
#include "../PhysicsTestWorld.h"

#include "world/items/GameItemUtils.h"
#include "world/items/links/AttachmentUtils.h"
#include "world/records/TouchState.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zq
{
namespace
{

// Pipes as wide as the real sprites, so that a ball fits through.
void UseRealPipeSizes()
{
    // The ball tests call this before they add their pipe, so that its size and walls come from
    // these widths.
    UseFrameWidths({{79, 160.0f}, {80, 96.0f}});
}

// A point in the pipe's frame.
Vec2 InPipe(const PhysicsObject& pipe, const b2Vec2& world)
{
    // Turning back by the pipe's angle puts a straight pipe's axis on x, with its ends at -size
    // and +size.
    return Rotate(-pipe.angle, {world.x - pipe.position.x, world.y - pipe.position.y});
}

Vec2 Difference(const Vec2& a, const Vec2& b)
{
    return {a.x - b.x, a.y - b.y};
}

class PipeDrag : public testing::TestWithParam<bool>
{
};

// A pipe dragged with its left end near the right end of another, turned by 0.3 rad: where snapping
// is allowed it turns to face the other end exactly and the two ends meet.
TEST_P(PipeDrag, SnapsEndToEndWhereAllowed)
{
    const bool allowSnap = GetParam();
    PhysicsTestWorld test(PhysicsMode::SetUp);
    const PhysicsObject& fixed = test.ObjectOf(test.Add(ItemType::Pipe, {1.0f, 1.0f}));
    const float turn = 0.3f;
    GameItem& item = test.Add(ItemType::Pipe, {2.5f, 1.5f}, turn);
    PhysicsObject& dragged = test.ObjectOf(item);
    // Point 0 is a pipe's right end and point 1 its left end.
    const Vec2 end = AttachmentUtils::GetPosWS(fixed, 0);
    const Vec2 halfPipe = Rotate(turn, dragged.attachments[1].localPos);
    TouchState touch;
    touch.bodyIndex = 0;
    touch.targetAngle = turn;
    // Puts the dragged left end 0.03 m right of and 0.02 m above the fixed right end, about 0.036
    // m away: close enough to snap, but far enough for the gap check below to notice if nothing
    // moved.
    touch.target = {end.x - halfPipe.x + 0.03f, end.y - halfPipe.y + 0.02f};

    GameItemUtils::UpdatePos(item, dragged, touch, allowSnap, test.world->handleManager,
                             test.world->physicsObjects, test.queue);
    GameItemUtils::ManipulationEnded(item, dragged, *test.world);

    const AttachmentPoint& fixedEnd = fixed.attachments[0];
    const AttachmentPoint& draggedEnd = dragged.attachments[1];
    if (!allowSnap)
    {
        EXPECT_EQ(fixedEnd.state, AttachmentPoint::StateFree);
        EXPECT_EQ(draggedEnd.state, AttachmentPoint::StateFree);
        EXPECT_FLOAT_EQ(dragged.angle, turn);
        return;
    }
    // Pipe ends stay snapped, never tied.
    EXPECT_EQ(fixedEnd.state, AttachmentPoint::StateSnapped);
    EXPECT_EQ(draggedEnd.state, AttachmentPoint::StateSnapped);
    EXPECT_EQ(fixedEnd.joint, nullptr);
    EXPECT_EQ(fixedEnd.partnerObject, dragged.index);
    EXPECT_EQ(fixedEnd.partnerPoint, 1);
    EXPECT_EQ(draggedEnd.partnerObject, fixed.index);
    EXPECT_EQ(draggedEnd.partnerPoint, 0);
    EXPECT_NEAR(dragged.angle, 0.0f, 1e-4f);
    const Vec2 gap = Difference(AttachmentUtils::GetPosWS(dragged, 1), end);
    EXPECT_NEAR(gap.x, 0.0f, 1e-3f);
    EXPECT_NEAR(gap.y, 0.0f, 1e-3f);
    EXPECT_EQ(dragged.attachments[0].state, AttachmentPoint::StateFree);
}

INSTANTIATE_TEST_SUITE_P(Permission, PipeDrag, testing::Bool());

// A ball that enters a sloping pipe rolls through it between the walls and leaves by the lower end.
TEST(PipeUtils, StraightPipeKeepsARollingBallInside)
{
    PhysicsTestWorld test;
    UseRealPipeSizes();
    const PhysicsObject& pipe = test.ObjectOf(test.Add(ItemType::Pipe, {1.7f, 1.5f}, -0.25f));
    const float s = pipe.size;
    // Limit for the ball centre's distance from the axis, about 0.236 of the pipe's size.
    const float r = s * 46.0f / 195.0f;
    // The ball starts on the axis, inside the pipe and nearer its upper left end; the negative
    // angle lowers the right end.
    const Vec2 start = Rotate(pipe.angle, {-0.6f * s, 0.0f});
    const PhysicsObject& ball = test.ObjectOf(test.Add(ItemType::Pinball, {1.7f + start.x, 1.5f + start.y}));
    const float radius = ball.bodies[0]->GetFixtureList()->GetShape()->m_radius;
    ASSERT_LT(radius, r);

    bool left = false;
    for (int i = 0; i < 360 && !left; ++i)
    {
        test.Step();
        const Vec2 local = InPipe(pipe, ball.bodies[0]->GetPosition());
        left = local.x > s + radius;
        // The walls are checked while the whole ball is between the two ends, because at a mouth
        // it may already drop past the edge.
        if (std::fabs(local.x) < s - radius)
        {
            ASSERT_LT(std::fabs(local.y), r) << "step " << i;
        }
    }
    EXPECT_TRUE(left);
}

// The ball starts above the upper opening, at 1.2 times the size over the centre, and has to come
// out on the left. Falling below -size or passing +size on the right would mean it went through a
// wall. At most 360 steps are allowed, so a stuck ball fails the test instead of hanging it.
TEST(PipeUtils, BentPipeTurnsAFallingBallToTheSide)
{
    PhysicsTestWorld test;
    UseRealPipeSizes();
    const PhysicsObject& pipe = test.ObjectOf(test.Add(ItemType::Pipe90, {1.7f, 1.5f}));
    const float s = pipe.size;
    const PhysicsObject& ball =
        test.ObjectOf(test.Add(ItemType::Pinball, {1.7f + 0.44f * s, 1.5f + 1.2f * s}));

    bool left = false;
    for (int i = 0; i < 360 && !left; ++i)
    {
        test.Step();
        const Vec2 local = InPipe(pipe, ball.bodies[0]->GetPosition());
        left = local.x < -s;
        ASSERT_GT(local.y, -s) << "step " << i;
        ASSERT_LT(local.x, s) << "step " << i;
    }
    EXPECT_TRUE(left);
}

} // namespace
} // namespace zq
