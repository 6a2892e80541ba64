/*
 * Checks that a zip line's trolley rides from anchor A to anchor B, and that dragging either
 * anchor in set-up mode keeps the line, trolley and attachment consistent. Body 0 is anchor A,
 * body 1 anchor B and body 2 the trolley; set-up mode adds body 3, a box along the line. The line
 * is stored as a position for A plus endOffset, the vector from A to B, and the bodies are built
 * from these. Drag tests move an anchor with UpdatePos, and ManipulationEnded then finishes the
 * drag, turning a snapped hook into a joint.
 */
#include "../ItemTestHelpers.h"
#include "../PhysicsTestWorld.h"

#include "world/items/GameItemUtils.h"
#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/items/links/AttachmentUtils.h"
#include "world/items/links/Rope.h"
#include "world/items/links/RopeUtils.h"
#include "world/items/links/ZipLine.h"
#include "world/items/links/ZipLineUtils.h"

#include <gtest/gtest.h>

#include <box2d/b2_prismatic_joint.h>

#include <cmath>

namespace zq
{
namespace
{

const int TrolleyBody = 2;

// Adds the item without bodies first, because CreatePhysics reads endOffset and the offset has to
// be in place by then. The cast relies on the GameItem being the start of the ZipLine record.
GameItem& AddZipLine(PhysicsTestWorld& test, const Vec2& position, const Vec2& offset)
{
    GameItem& item = test.AddWithoutBodies(ItemType::ZipLine, position);
    reinterpret_cast<ZipLine&>(item).endOffset = offset;
    PhysicsObjectUtils::CreatePhysics(test.ObjectOf(item), test.Physics(), test.world->handleManager,
                                      test.mode);
    return item;
}

// Projects the point onto the line with a dot product, giving its signed distance from a. The
// vector unit must have length 1. With a = (1, 1) and unit = (1, 0), the point (1.15, 1) gives
// 0.15.
float AlongLine(const b2Vec2& point, const Vec2& a, const Vec2& unit)
{
    return (point.x - a.x) * unit.x + (point.y - a.y) * unit.y;
}

// The trolley's hanger, (0, -1) in its frame, points down.
bool HangsDown(const b2Body& trolley)
{
    // Only the rotation is applied, not the position. Any tilt of less than 90 degrees from
    // straight down passes, and a NaN angle fails because comparing NaN gives false.
    return trolley.GetWorldVector(b2Vec2(0.0f, -1.0f)).y < 0.0f;
}

class ZipLineRide : public testing::TestWithParam<Vec2>
{
};

TEST_P(ZipLineRide, TrolleyRidesDownWithinTheAnchors)
{
    const Vec2 offset = GetParam();
    PhysicsTestWorld test;
    const Vec2 a = {1.7f, 2.0f};
    const PhysicsObject& line = test.ObjectOf(AddZipLine(test, a, offset));
    ASSERT_EQ(line.bodyCount, 3);
    const float length = Length(offset);
    const Vec2 unit = {offset.x / length, offset.y / length};
    const b2Body& trolley = *line.bodies[TrolleyBody];
    // The trolley starts 0.15 along the line from A, not on the anchor itself.
    EXPECT_NEAR(AlongLine(trolley.GetPosition(), a, unit), 0.15f, 1e-5f);
    EXPECT_TRUE(HangsDown(trolley));
    // Takes the first joint in the trolley's list without checking its type, so the prismatic
    // joint has to be at the head of that list.
    const auto* slide = static_cast<const b2PrismaticJoint*>(trolley.GetJointList()->joint);

    float farthest = 0.0f;
    for (int i = 0; i < 360; ++i)
    {
        test.Step();
        const float along = AlongLine(trolley.GetPosition(), a, unit);
        // ASSERT rather than EXPECT ends the test at the first step outside the anchors, instead
        // of reporting each of the 360 steps.
        ASSERT_GE(along, 0.0f);
        ASSERT_LE(along, length);
        // The joint's limits are held by an iterative solver, which can overshoot slightly, hence
        // the 0.01 of slack at both ends.
        ASSERT_GE(slide->GetJointTranslation(), -0.01f);
        ASSERT_LE(slide->GetJointTranslation(), length + 0.01f);
        // Keeps the peak rather than the final position, so a bounce back from the lower anchor
        // doesn't spoil the check.
        farthest = std::max(farthest, along);
    }
    // It slid all the way to the anchor at the lower end and stopped there.
    EXPECT_GT(farthest, length - 0.2f);
    EXPECT_TRUE(HangsDown(trolley));
}

// Anchor B is below A in all three cases, so gravity pulls the trolley towards B: down to the
// right, down to the left, and steeply down.
INSTANTIATE_TEST_SUITE_P(Directions, ZipLineRide,
                         testing::Values(Vec2{1.0f, -0.4f}, Vec2{-1.0f, -0.4f}, Vec2{0.3f, -1.2f}));

TEST(ZipLineUtils, DraggingAnchorBStretchesTheLineAndKeepsTheTrolleyAtTheStart)
{
    PhysicsTestWorld test(PhysicsMode::SetUp);
    GameItem& item = AddZipLine(test, {1.0f, 1.0f}, {1.0f, -0.2f});
    ZipLine& zipLine = reinterpret_cast<ZipLine&>(item);
    PhysicsObject& line = test.ObjectOf(item);
    ASSERT_EQ(line.bodyCount, 4);

    // Index 1 picks anchor B. A stays at (1, 1), so the new offset is (3.4 - 1, 2.5 - 1) = (2.4,
    // 1.5).
    ZipLineUtils::UpdatePos(zipLine, line, 1, {3.4f, 2.5f}, test.world->physicsObjects);
    ZipLineUtils::ManipulationEnded(zipLine, line, test.world->handleManager, test.world->physicsObjects);

    EXPECT_FLOAT_EQ(zipLine.endOffset.x, 2.4f);
    EXPECT_FLOAT_EQ(zipLine.endOffset.y, 1.5f);
    const float length = Length(zipLine.endOffset);
    const Vec2 unit = {zipLine.endOffset.x / length, zipLine.endOffset.y / length};
    EXPECT_NEAR(line.bodies[1]->GetPosition().x, 3.4f, 1e-5f);
    EXPECT_NEAR(line.bodies[1]->GetPosition().y, 2.5f, 1e-5f);
    // The length is now about 2.83 and unit about (0.85, 0.53), which puts the trolley near (1.13,
    // 1.08). B is now the higher end, yet the trolley stays by A: its start is tied to A, not to
    // the upper end.
    EXPECT_NEAR(line.bodies[TrolleyBody]->GetPosition().x, 1.0f + 0.15f * unit.x, 1e-5f);
    EXPECT_NEAR(line.bodies[TrolleyBody]->GetPosition().y, 1.0f + 0.15f * unit.y, 1e-5f);
    EXPECT_TRUE(HangsDown(*line.bodies[TrolleyBody]));
    // The line's box spans the whole length.
    const b2AABB box = line.bodies[3]->GetFixtureList()->GetAABB(0);
    // The slack of 0.03 leaves room for the thickness of the tilted box, which reaches a little
    // past the anchors.
    EXPECT_NEAR(box.upperBound.x, 3.4f, 0.03f);
    EXPECT_NEAR(box.lowerBound.x, 1.0f, 0.03f);
}

TEST(ZipLineUtils, DraggingAnchorAMovesTheWholeLine)
{
    PhysicsTestWorld test(PhysicsMode::SetUp);
    GameItem& item = AddZipLine(test, {1.0f, 1.0f}, {1.0f, -0.2f});
    PhysicsObject& line = test.ObjectOf(item);
    TouchState touch;
    // Index 0 picks anchor A. Unlike a drag of B, this moves the line's position and leaves
    // endOffset alone, so B follows to (2 + 1, 1.5 - 0.2) = (3, 1.3).
    touch.bodyIndex = 0;
    touch.target = {2.0f, 1.5f};
    GameItemUtils::UpdatePos(item, line, touch, true, test.world->handleManager, test.world->physicsObjects,
                             test.queue);

    const ZipLine& zipLine = reinterpret_cast<const ZipLine&>(item);
    EXPECT_FLOAT_EQ(zipLine.endOffset.x, 1.0f);
    EXPECT_FLOAT_EQ(zipLine.endOffset.y, -0.2f);
    EXPECT_FLOAT_EQ(line.position.x, 2.0f);
    EXPECT_FLOAT_EQ(line.position.y, 1.5f);
    EXPECT_NEAR(line.bodies[0]->GetPosition().x, 2.0f, 1e-5f);
    EXPECT_NEAR(line.bodies[1]->GetPosition().x, 3.0f, 1e-5f);
    EXPECT_NEAR(line.bodies[1]->GetPosition().y, 1.3f, 1e-5f);
}

// Dragged by anchor A slowly past a hanging rope, the trolley's hook snaps onto the rope's upper end, and
// the end of the drag ties them.
TEST(ZipLineUtils, TrolleyHookSnapsToARopeEndAndTiesWhenReleased)
{
    PhysicsTestWorld test(PhysicsMode::SetUp);
    GameItem& ropeItem = test.AddWithoutBodies(ItemType::Rope, {2.0f, 1.0f});
    // Adding the zip line can move item records, so the rope is kept by handle and looked up again
    // afterwards rather than through ropeItem.
    const Handle ropeHandle = ropeItem.handle;
    RopeUtils::CreatePhysics(reinterpret_cast<const Rope&>(ropeItem), test.ObjectOf(ropeItem), test.Physics(),
                             test.mode);
    GameItem& item = AddZipLine(test, {0.5f, 1.5f}, {1.0f, -0.2f});
    PhysicsObject& line = test.ObjectOf(item);
    const PhysicsObject& rope =
        test.ObjectOf(*static_cast<GameItem*>(test.world->handleManager.Get(ropeHandle)));
    const Vec2 hook = AttachmentUtils::GetPosWS(line, 0);
    const Vec2 ropeEnd = AttachmentUtils::GetPosWS(rope, 0);
    TouchState touch;
    touch.bodyIndex = 0;
    // Converts a wanted hook position into a target for A by subtracting the hook's offset from A.
    // The added (0.04, -0.03) makes the hook miss the rope end by 0.05, so only a snap can bring
    // the two together.
    touch.target = {ropeEnd.x - (hook.x - 0.5f) + 0.04f, ropeEnd.y - (hook.y - 1.5f) - 0.03f};

    GameItemUtils::UpdatePos(item, line, touch, true, test.world->handleManager, test.world->physicsObjects,
                             test.queue);
    ASSERT_EQ(line.attachments[0].state, AttachmentPoint::StateSnapped);
    EXPECT_EQ(line.attachments[0].partnerObject, rope.index);
    // A snap is recorded on both objects, so the rope's attachment has to change along with the
    // line's.
    EXPECT_EQ(rope.attachments[0].state, AttachmentPoint::StateSnapped);
    const Vec2 snapped = AttachmentUtils::GetPosWS(line, 0);
    EXPECT_NEAR(snapped.x, ropeEnd.x, 1e-4f);
    EXPECT_NEAR(snapped.y, ropeEnd.y, 1e-4f);

    GameItemUtils::ManipulationEnded(item, line, *test.world);
    EXPECT_EQ(line.attachments[0].state, AttachmentPoint::StateAttached);
    EXPECT_NE(line.attachments[0].joint, nullptr);
    // The joint has to hold the trolley, not an anchor, because the hook travels with the trolley.
    EXPECT_EQ(line.attachments[0].joint->GetBodyA(), line.bodies[TrolleyBody]);

    // Drags A well away from the rope: once tied, the attachment must survive a move, not drop
    // back to snapped or free.
    touch.target = {0.5f, 2.5f};
    GameItemUtils::UpdatePos(item, line, touch, true, test.world->handleManager, test.world->physicsObjects,
                             test.queue);
    EXPECT_EQ(line.attachments[0].state, AttachmentPoint::StateAttached);
}

// A line dragged down to nothing keeps finite bodies and a trolley that still hangs down.
TEST(ZipLineUtils, ZeroLengthLineStaysFinite)
{
    PhysicsTestWorld test(PhysicsMode::SetUp);
    GameItem& item = AddZipLine(test, {1.0f, 1.0f}, {1.0f, -0.2f});
    PhysicsObject& line = test.ObjectOf(item);
    // Puts B exactly on A, so the offset is zero and has no direction. Dividing by its length
    // would give NaN, which would spread into positions and angles.
    ZipLineUtils::UpdatePos(reinterpret_cast<ZipLine&>(item), line, 1, {1.0f, 1.0f},
                            test.world->physicsObjects);
    // With a time step of zero Box2D updates contacts but moves nothing, so the bodies are checked
    // where the drag left them.
    test.Physics().Step(0.0f, 10, 10);
    for (int i = 0; i < line.bodyCount; ++i)
    {
        EXPECT_TRUE(std::isfinite(line.bodies[i]->GetPosition().x));
        EXPECT_TRUE(std::isfinite(line.bodies[i]->GetAngle()));
    }
    EXPECT_TRUE(HangsDown(*line.bodies[TrolleyBody]));
}

} // namespace
} // namespace zq
