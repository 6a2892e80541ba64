/*
 * Covers the ties between items' attachment points, from dragging to joints to sounds.
 * CalculateSnap finds a place for a dragged item, Snap records a tie on both points without a
 * joint, Attach makes the tie with a Box2D joint, and Detach or Unsnap frees both ends again. A
 * tie counts when each point names the other, and both then share one joint pointer. Sounds come
 * from comparing an object's points with those of an earlier copy.
 */
#include "../ItemTestHelpers.h"
#include "../PhysicsTestWorld.h"

#include "world/base/ActionType.h"
#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/items/links/AttachmentUtils.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>

namespace zq
{
namespace
{

const float DegToRadians = 3.141592f / 180.0f;

// A rope end lying beside a hook's point.
class RopeAtHook : public testing::Test
{
protected:
    // The hook's point is at (1, 0.97), 0.03 below its centre, so the argument is exactly the
    // distance between that point and the rope's end.
    void Place(float distance)
    {
        hook = &test.ObjectOf(test.Add(ItemType::Hook, {1.0f, 1.0f}));
        rope = &test.ObjectOf(test.AddWithoutBodies(ItemType::Rope, {1.0f + distance, 0.97f}));
        test.AddBox(*rope, {1.0f + distance, 0.97f}, 0.01f, b2_dynamicBody, 0x0004);
    }

    PhysicsTestWorld test;
    PhysicsObject* hook = nullptr;
    PhysicsObject* rope = nullptr;
};

TEST_F(RopeAtHook, AttachesWithinReachWithAStiffHinge)
{
    // Together with the 0.031 of the next test this places the reach at about 0.03.
    Place(0.029f);
    AttachmentUtils::AttachToNearbyItems(*rope, test.world->physicsObjects, test.world->handleManager);

    const AttachmentPoint& end = rope->attachments[0];
    ASSERT_EQ(end.state, AttachmentPoint::StateAttached);
    EXPECT_EQ(end.partnerObject, hook->index);
    EXPECT_EQ(hook->attachments[0].partnerObject, rope->index);
    EXPECT_EQ(hook->attachments[0].state, AttachmentPoint::StateAttached);
    EXPECT_EQ(rope->attachments[1].state, AttachmentPoint::StateFree) << "the hook's only point is taken";
    ASSERT_EQ(test.Physics().GetJointCount(), 1);
    auto* joint = static_cast<b2RevoluteJoint*>(end.joint);
    EXPECT_EQ(joint->GetType(), e_revoluteJoint);
    // Both points hold the same pointer, so whoever destroys the joint through one of them has to
    // clear the other too.
    EXPECT_EQ(joint, hook->attachments[0].joint);
    // A motor with a target speed of 0 resists turning with at most its maximum torque, which
    // makes the hinge stiff without locking it.
    EXPECT_TRUE(joint->IsMotorEnabled());
    EXPECT_FLOAT_EQ(joint->GetMaxMotorTorque(), 0.01f);
    EXPECT_FLOAT_EQ(joint->GetMotorSpeed(), 0.0f);
    EXPECT_FALSE(joint->IsLimitEnabled());
    // The two bodies may overlap at the joint; if they collided, the contact would push against
    // the hinge.
    EXPECT_FALSE(joint->GetCollideConnected());
    // Body B is the hook here, because the rope was the one attaching. The anchor is the hook's
    // own point, 0.03 below its centre.
    EXPECT_FLOAT_EQ(joint->GetLocalAnchorB().y, -0.03f);
}

TEST_F(RopeAtHook, StaysFreeBeyondReach)
{
    Place(0.031f);
    AttachmentUtils::AttachToNearbyItems(*rope, test.world->physicsObjects, test.world->handleManager);

    EXPECT_EQ(rope->attachments[0].state, AttachmentPoint::StateFree);
    EXPECT_EQ(test.Physics().GetJointCount(), 0);
}

TEST_F(RopeAtHook, DetachFreesBothPointsAndDestroysTheJoint)
{
    Place(0.0f);
    AttachmentUtils::Attach(*rope, 0, *hook, 0, test.world->physicsObjects, test.world->handleManager);
    ASSERT_EQ(test.Physics().GetJointCount(), 1);

    // The tie was made from the rope's side and is undone from the hook's, so it must not matter
    // which end asks.
    AttachmentUtils::RemoveAllAttachments(*hook, test.world->physicsObjects, test.world->handleManager);

    EXPECT_EQ(test.Physics().GetJointCount(), 0);
    for (const AttachmentPoint* point : {&rope->attachments[0], &hook->attachments[0]})
    {
        EXPECT_EQ(point->state, AttachmentPoint::StateFree);
        EXPECT_EQ(point->partnerObject, -1);
        EXPECT_EQ(point->joint, nullptr);
    }
}

TEST_F(RopeAtHook, MirroredPointsAnchorTheJointMirrored)
{
    Place(0.0f);
    // Mirroring changes the sign of a point's local x: 1 + (-1 * 0.05) = 0.95, while y stays 1 -
    // 0.03 = 0.97.
    hook->mirrorX = -1.0f;
    hook->attachments[0].localPos = {0.05f, -0.03f};
    const Vec2 world = AttachmentUtils::GetPosWS(*hook, 0);
    EXPECT_FLOAT_EQ(world.x, 0.95f);
    EXPECT_FLOAT_EQ(world.y, 0.97f);

    AttachmentUtils::Attach(*hook, 0, *rope, 1, test.world->physicsObjects, test.world->handleManager);

    auto* joint = static_cast<b2RevoluteJoint*>(hook->attachments[0].joint);
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->GetBodyA(), hook->bodies[0]);
    // The body itself is not mirrored, so the joint's anchor has to carry the changed sign; with
    // +0.05 it would sit on the wrong side of the hook.
    EXPECT_FLOAT_EQ(joint->GetLocalAnchorA().x, -0.05f);
    EXPECT_EQ(rope->attachments[1].partnerPoint, 0);
}

// Ties a level file recorded on one side only, or two to one point: no joint is made for them, and
// undoing one never reaches a point that does not name it back.
TEST(AttachmentUtils, JointsAreMadeOnlyForTiesBothPointsRecord)
{
    PhysicsTestWorld test;
    PhysicsObject& hook = test.ObjectOf(test.Add(ItemType::Hook, {1.0f, 1.0f}));
    PhysicsObject& first = test.ObjectOf(test.Add(ItemType::Bucket, {1.0f, 0.5f}));
    PhysicsObject& second = test.ObjectOf(test.Add(ItemType::Bucket, {1.5f, 0.5f}));
    Tie(first, 0, hook, 0);
    // The second tie overwrites the hook's record. The first bucket still names the hook, but the
    // hook now names the second bucket.
    Tie(second, 0, hook, 0);
    PhysicsObjectCollection& objects = test.world->physicsObjects;

    AttachmentUtils::CreateJoint(first, 0, objects, test.world->handleManager);
    AttachmentUtils::CreateJoint(second, 0, objects, test.world->handleManager);
    // Asked again from the hook's side, the tie already has its joint, and the count below stays
    // at one.
    AttachmentUtils::CreateJoint(hook, 0, objects, test.world->handleManager);

    EXPECT_EQ(test.Physics().GetJointCount(), 1);
    EXPECT_EQ(first.attachments[0].joint, nullptr);
    ASSERT_NE(second.attachments[0].joint, nullptr);
    EXPECT_EQ(second.attachments[0].joint, hook.attachments[0].joint);

    // Frees the first bucket's own point and leaves the hook alone, since the hook names another
    // partner. Otherwise this call would destroy the second bucket's joint.
    AttachmentUtils::Detach(first, 0, objects, test.world->handleManager);
    EXPECT_EQ(first.attachments[0].state, AttachmentPoint::StateFree);
    EXPECT_EQ(hook.attachments[0].state, AttachmentPoint::StateAttached);
    EXPECT_EQ(test.Physics().GetJointCount(), 1);
    AttachmentUtils::RemoveAllAttachments(hook, objects, test.world->handleManager);
    EXPECT_EQ(test.Physics().GetJointCount(), 0);
    EXPECT_EQ(second.attachments[0].joint, nullptr);
    // The joint is already gone, so this call has to cope with a point that holds none.
    AttachmentUtils::RemoveAllAttachments(second, objects, test.world->handleManager);
}

TEST(AttachmentUtils, SnapNeedsTwoFreePointsAndUnsnapFreesBoth)
{
    PhysicsTestWorld test;
    PhysicsObjectCollection& objects = test.world->physicsObjects;
    PhysicsObject& hook = test.ObjectOf(test.AddWithoutBodies(ItemType::Hook, {1.0f, 1.0f}));
    PhysicsObject& rope = test.ObjectOf(test.AddWithoutBodies(ItemType::Rope, {1.0f, 1.0f}));
    PhysicsObject& other = test.ObjectOf(test.AddWithoutBodies(ItemType::Rope, {1.0f, 1.0f}));

    // Undoing a snap on a point that is already free changes nothing.
    AttachmentUtils::Unsnap(hook, 0, objects);
    EXPECT_EQ(hook.attachments[0].state, AttachmentPoint::StateFree);

    AttachmentUtils::Snap(rope, 1, hook, 0);
    // The hook's point is taken by now, so the call is refused as a whole: the hook keeps its
    // partner and the other rope's point stays free.
    AttachmentUtils::Snap(other, 0, hook, 0);
    EXPECT_EQ(hook.attachments[0].partnerObject, rope.index);
    EXPECT_EQ(hook.attachments[0].partnerPoint, 1);
    EXPECT_EQ(rope.attachments[1].state, AttachmentPoint::StateSnapped);
    EXPECT_EQ(other.attachments[0].state, AttachmentPoint::StateFree);

    // Called for the rope, yet the hook's point must be freed as well, or the hook would stay
    // occupied by a partner that has let go.
    AttachmentUtils::UnsnapAllNotAttached(rope, objects);
    EXPECT_EQ(hook.attachments[0].state, AttachmentPoint::StateFree);
    EXPECT_EQ(rope.attachments[1].partnerObject, -1);
}

// How far the dragged pipe is turned, and whether it should snap.
struct PipeTurnCase
{
    float degrees;
    bool snapped;
};

class PipeSnap : public testing::TestWithParam<PipeTurnCase>
{
};

// Pipe B, turned, is dragged with its second end towards the first end of pipe A.
TEST_P(PipeSnap, TurnsToFaceWithinFortyFiveDegrees)
{
    const float turn = GetParam().degrees * DegToRadians;
    PhysicsTestWorld test(PhysicsMode::SetUp);
    PhysicsObject& a = test.ObjectOf(test.AddWithoutBodies(ItemType::Pipe, {1.0f, 1.0f}));
    test.AddBox(a, {1.0f, 1.0f}, 0.05f, b2_staticBody, 0x0001);
    PhysicsObject& b = test.ObjectOf(test.AddWithoutBodies(ItemType::Pipe, {2.0f, 1.0f}, turn));
    b2Body* body = test.AddBox(b, {2.0f, 1.0f}, 0.05f, b2_dynamicBody, 0x0001);
    // AddBox is given a position but no angle, so the body is turned by hand to match its object.
    body->SetTransform(body->GetPosition(), turn);

    const Vec2 endOfA = AttachmentUtils::GetPosWS(a, 0);
    const Vec2 endOfB = AttachmentUtils::GetPosWS(b, 1);
    // Takes the offset from B's centre to its turned end, and places B so that this end is 0.01 to
    // the right of A's end, whatever the turn.
    const Vec2 target = {endOfA.x - (endOfB.x - b.position.x) + 0.01f, endOfA.y - (endOfB.y - b.position.y)};
    SnapResult result;
    AttachmentUtils::CalculateSnap(result, b, target, target, 1.1f * b.size);

    ASSERT_EQ(result.snapped != 0, GetParam().snapped);
    if (!GetParam().snapped)
    {
        // Without a snap the item simply stays where it was dragged.
        EXPECT_EQ(result.position.x, target.x);
        return;
    }
    // The result holds the turn to be added and not the final angle: a pipe at 40 degrees gets
    // -40, about -0.698 radians.
    EXPECT_NEAR(result.angle, -turn, 1e-4f);
    EXPECT_EQ(result.pointIndex, 1);
    EXPECT_EQ(result.partnerObject, &a);
    EXPECT_EQ(result.partnerPoint, 0);
    // Turned straight, B's end meets A's.
    EXPECT_NEAR(result.position.x, endOfA.x + b.size + 0.0051f, 1e-4f);
    EXPECT_NEAR(result.position.y, endOfA.y, 1e-4f);
}

// 40 degrees either way is still straightened and 50 is not, so the limit of 45 is tested from
// both sides.
INSTANTIATE_TEST_SUITE_P(Turns, PipeSnap,
                         testing::Values(PipeTurnCase{0.0f, true}, PipeTurnCase{40.0f, true},
                                         PipeTurnCase{-40.0f, true}, PipeTurnCase{50.0f, false}));

TEST(AttachmentUtils, SnapIgnoresGhostCopies)
{
    PhysicsTestWorld test(PhysicsMode::SetUp);
    PhysicsObject& a = test.ObjectOf(test.AddWithoutBodies(ItemType::Pipe, {1.0f, 1.0f}));
    test.AddBox(a, {1.0f, 1.0f}, 0.05f, b2_staticBody, 0x0001);
    a.stateFlags = PhysicsObject::StateGhostCopy;
    PhysicsObject& b = test.ObjectOf(test.AddWithoutBodies(ItemType::Pipe, {2.0f, 1.0f}));
    test.AddBox(b, {2.0f, 1.0f}, 0.05f, b2_dynamicBody, 0x0001);
    // This is exactly where a snapped pipe would stand, one size plus 0.0051 from A's end, so
    // nothing but the ghost mark can prevent the snap.
    const Vec2 target = {AttachmentUtils::GetPosWS(a, 0).x + b.size + 0.0051f, 1.0f};

    SnapResult result;
    AttachmentUtils::CalculateSnap(result, b, target, target, 1.1f * b.size);
    EXPECT_EQ(result.snapped, 0);
}

// A point's kind, its state before and now, and the expected sound, with -1 for silence. State 0
// is free, and 1 and 2 are the two ways of being tied.
struct SoundCase
{
    int32_t kind;
    int32_t before;
    int32_t now;
    int32_t sound;
};

class AttachmentSounds : public testing::TestWithParam<SoundCase>
{
};

TEST_P(AttachmentSounds, FollowThePointsKind)
{
    const SoundCase& c = GetParam();
    PhysicsObject before;
    before.handle = 77;
    before.attachmentCount = 1;
    before.attachments[0].kind = c.kind;
    before.attachments[0].state = c.before;
    // Copied from the earlier object, so the two differ in the position and in the state of one
    // point.
    PhysicsObject now = before;
    now.position = {1.5f, 0.5f};
    now.attachments[0].state = c.now;
    ActionQueue queue;

    AttachmentUtils::PlayAttachmentSounds(now, before, queue);

    if (c.sound < 0)
    {
        EXPECT_EQ(queue.count, 0);
        // Nothing was queued, so there is no first action to look at.
        return;
    }
    ASSERT_EQ(queue.count, 1);
    const Action& action = queue.actions[0];
    EXPECT_EQ(action.type, ActionType::PlaySound);
    EXPECT_EQ(action.handle, 77u);
    EXPECT_EQ(action.words[0].intValue, c.sound);
    EXPECT_FLOAT_EQ(action.words[1].floatValue, 0.2f);
    // The sound is placed where the object is now and not at its earlier position.
    EXPECT_FLOAT_EQ(action.position.x, 1.5f);
}

// Rope ends, hooks and hanging points share sound 64 for tying and 65 for letting go, while pipe
// ends use 66 and 67. Going from state 1 to 2 is silent because the point was tied already, and
// kind 16 has no sound.
INSTANTIATE_TEST_SUITE_P(Kinds, AttachmentSounds,
                         testing::Values(SoundCase{AttachmentPoint::KindRopeEnd, 0, 2, 64},
                                         SoundCase{AttachmentPoint::KindHook, 0, 1, 64},
                                         SoundCase{AttachmentPoint::KindHangingPoint, 2, 0, 65},
                                         SoundCase{AttachmentPoint::KindPipeEnd, 0, 1, 66},
                                         SoundCase{AttachmentPoint::KindPipeEnd, 1, 0, 67},
                                         SoundCase{AttachmentPoint::KindRopeEnd, 1, 2, -1},
                                         SoundCase{16, 0, 1, -1}));

} // namespace
} // namespace zq
