/*
 * Checks a rope through its whole life: building the chain for a length, tying the ends, dragging,
 * letting go and cutting. A rope is a Rope record plus a PhysicsObject whose bodies are the
 * handle, end A, end B and then the inner links, joined in chain order by distance joints. Because
 * of that layout, neighbours in the body list are not always neighbours in the chain. Drags run in
 * SetUp mode and compare positions without stepping; the hanging and cutting tests use Simulation
 * mode.
 */
#include "../ItemTestHelpers.h"
#include "../PhysicsTestWorld.h"

#include "world/GamePhysicsUtils.h"
#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/items/links/AttachmentUtils.h"
#include "world/items/links/Rope.h"
#include "world/items/links/RopeUtils.h"

#include <box2d/box2d.h>

#include <gtest/gtest.h>

#include <cmath>

namespace zq
{
namespace
{

// The cast checks nothing, so the handle must be that of a rope.
Rope& RopeOf(PhysicsTestWorld& test, Handle handle)
{
    return *static_cast<Rope*>(test.world->handleManager.Get(handle));
}

// A rope from end A with the given end offset, built in the test world's mode.
Rope& AddRope(PhysicsTestWorld& test, const Vec2& endA, const Vec2& offset)
{
    GameItem& item = test.AddWithoutBodies(ItemType::Rope, endA);
    Rope& rope = RopeOf(test, item.handle);
    // Must be set before CreatePhysics, which takes the number of bodies and their places from
    // this offset.
    rope.endOffset = offset;
    PhysicsObjectUtils::CreatePhysics(test.ObjectOf(item), test.Physics(), test.world->handleManager,
                                      test.mode);
    return rope;
}

Vec2 BodyPos(const PhysicsObject& object, int index)
{
    const b2Vec2& p = object.bodies[index]->GetPosition();
    return {p.x, p.y};
}

float Distance(const Vec2& a, const Vec2& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// Counts distance joints and leaves other kinds out, so ties made with another joint type do not
// matter. The halving below is right while both bodies of each counted joint belong to this rope,
// as they do for the free ropes passed in here.
int CountLinkJoints(const PhysicsObject& rope)
{
    int count = 0;
    for (int i = 0; i < rope.bodyCount; ++i)
    {
        for (const b2JointEdge* edge = rope.bodies[i]->GetJointList(); edge != nullptr; edge = edge->next)
        {
            count += edge->joint->GetType() == e_distanceJoint ? 1 : 0;
        }
    }
    // Every joint sits in the lists of both its bodies.
    return count / 2;
}

// A bucket tied by a rope to a hook above it, the joints made as a level build makes them.
struct HangingBucket
{
    // The pointers lead into the test world, which must outlive this struct.
    PhysicsObject* hook;
    PhysicsObject* bucket;
    PhysicsObject* rope;
    Handle ropeHandle;
    // Straight distance between the hook's and the bucket's attachment points when the rope was
    // built.
    float length;
};

HangingBucket HangBucket(PhysicsTestWorld& test, float bucketHeight)
{
    PhysicsObject& hook = test.ObjectOf(test.Add(ItemType::Hook, {1.5f, 2.0f}));
    PhysicsObject& bucket = test.ObjectOf(test.Add(ItemType::Bucket, {1.5f, bucketHeight}));
    const Vec2 top = AttachmentUtils::GetPosWS(hook, 0);
    const Vec2 handle = AttachmentUtils::GetPosWS(bucket, 0);
    // The offset runs exactly from one attachment point to the other, so the ends already lie on
    // the points they are tied to and the joints start without a pull.
    Rope& rope = AddRope(test, top, {handle.x - top.x, handle.y - top.y});
    PhysicsObject& object = test.ObjectOf(rope.head);
    Tie(object, 0, hook, 0);
    Tie(object, 1, bucket, 0);
    GamePhysicsUtils::CreateAttachments(*test.world);
    return {&hook, &bucket, &object, rope.head.handle, Distance(top, handle)};
}

struct LengthCase
{
    float length;
    // Leaves out the handle body, which is why the tests add 1 to compare it with bodyCount.
    int chainBodies;
};

class RopeLength : public testing::TestWithParam<LengthCase>
{
};

// A chain of n bodies needs n - 1 joints, and the ends lie the full length apart whatever the
// number of links. At 3 m the 15 chain bodies are therefore spread out, about 0.214 m from one to
// the next, instead of the rope being shortened.
TEST_P(RopeLength, GivesLinksForItsLength)
{
    PhysicsTestWorld test(PhysicsMode::Simulation);
    const LengthCase& c = GetParam();
    const Rope& rope = AddRope(test, {1.0f, 2.0f}, {0.0f, -c.length});
    const PhysicsObject& object = test.ObjectOf(rope.head);

    ASSERT_EQ(object.bodyCount, c.chainBodies + 1);
    EXPECT_EQ(CountLinkJoints(object), c.chainBodies - 1);
    EXPECT_EQ(object.attachments[0].bodyIndex, RopeUtils::EndABody);
    EXPECT_EQ(object.attachments[1].bodyIndex, RopeUtils::EndBBody);
    EXPECT_NEAR(BodyPos(object, RopeUtils::EndABody).y, 2.0f, 1e-5f);
    EXPECT_NEAR(BodyPos(object, RopeUtils::EndBBody).y, 2.0f - c.length, 1e-5f);
    EXPECT_NEAR(BodyPos(object, RopeUtils::HandleBody).y, 2.0f - c.length / 2.0f, 1e-5f);
    for (int i = 0; i < object.bodyCount; ++i)
    {
        EXPECT_FLOAT_EQ(object.bodies[i]->GetMass(), 0.01f) << i;
    }
    // Inner links lie in order between the ends.
    for (int i = RopeUtils::EndBBody + 1; i + 1 < object.bodyCount; ++i)
    {
        EXPECT_GT(BodyPos(object, i).y, BodyPos(object, i + 1).y) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, RopeLength,
                         testing::Values(LengthCase{0.0f, 2}, LengthCase{0.1f, 2}, LengthCase{0.6f, 9},
                                         LengthCase{0.9393f, 14}, LengthCase{0.9394f, 15},
                                         LengthCase{3.0f, 15}));

TEST(RopeUtils, ZeroLengthRopeHasTwoEndBodiesAndOneJoint)
{
    PhysicsTestWorld test(PhysicsMode::Simulation);
    const Rope& rope = AddRope(test, {1.0f, 1.0f}, {0.0f, 0.0f});
    const PhysicsObject& object = test.ObjectOf(rope.head);
    ASSERT_EQ(object.bodyCount, 3);
    const b2Joint* joint =
        RopeUtils::FindLinkJoint(*object.bodies[RopeUtils::EndABody], *object.bodies[RopeUtils::EndBBody]);
    ASSERT_NE(joint, nullptr);
    // Box2D does not let a distance joint be shorter than b2_linearSlop, so the length is compared
    // with that tolerance and not with exact zero.
    EXPECT_NEAR(static_cast<const b2DistanceJoint*>(joint)->GetLength(), 0.0f, b2_linearSlop);
}

TEST(RopeUtils, BucketOnAHookStaysWithinTheLengthLimit)
{
    PhysicsTestWorld test(PhysicsMode::Simulation);
    const HangingBucket hanging = HangBucket(test, 1.1f);
    ASSERT_NE(RopeOf(test, hanging.ropeHandle).maxLengthJoint, nullptr);
    const PhysicsObject& hook = *hanging.hook;
    const PhysicsObject& bucket = *hanging.bucket;
    const float length = hanging.length;

    // The largest distance over the whole run is kept, because a bounce in the middle could
    // overstretch the rope and be gone by the last step.
    float farthest = 0.0f;
    for (int i = 0; i < 360; ++i)
    {
        test.Step();
        farthest = std::fmax(
            farthest, Distance(AttachmentUtils::GetPosWS(hook, 0), AttachmentUtils::GetPosWS(bucket, 0)));
    }
    // Allows 4% of stretch and 1 cm more: a rope of 0.8 m may reach 0.842 m.
    EXPECT_LE(farthest, 1.04f * length + 0.01f);
    // The bucket's weight keeps the rope taut.
    EXPECT_GT(farthest, 0.95f * length);
}

TEST(RopeUtils, TyingToABalloonLightensTheLinksAndTheirSprings)
{
    PhysicsTestWorld test(PhysicsMode::Simulation);
    PhysicsObject& balloon = test.ObjectOf(test.Add(ItemType::Balloon, {1.0f, 1.0f}));
    Rope& rope = AddRope(test, AttachmentUtils::GetPosWS(balloon, 0), {0.0f, -0.3f});
    PhysicsObject& object = test.ObjectOf(rope.head);
    const b2Body& endA = *object.bodies[RopeUtils::EndABody];
    // GetChainBody counts along the chain, so 1 is the link next to end A; it needs the number of
    // chain bodies, which is bodyCount without the handle.
    const auto* link = static_cast<const b2DistanceJoint*>(
        RopeUtils::FindLinkJoint(endA, *object.bodies[RopeUtils::GetChainBody(1, object.bodyCount - 1)]));
    ASSERT_NE(link, nullptr);
    const float stiffness = link->GetStiffness();

    // Snap changes the attachment, and AttachmentChanged then brings the rope's masses, springs
    // and permissions in line with it; the same pair of calls follows for the release. endA and
    // link are used again after both, so the bodies and joints have to be changed in place and not
    // rebuilt.
    AttachmentUtils::Snap(object, 0, balloon, 0);
    RopeUtils::AttachmentChanged(rope, object, 0, test.world->physicsObjects);
    for (int i = 0; i < object.bodyCount; ++i)
    {
        EXPECT_FLOAT_EQ(object.bodies[i]->GetMass(), 0.001f) << i;
    }
    // Mass and stiffness both drop to a tenth. A spring's frequency depends on their ratio, so the
    // lighter rope swings at the same rate as before.
    EXPECT_NEAR(link->GetStiffness(), stiffness / 10.0f, stiffness * 1e-4f);
    // A held end cannot be picked on its own.
    EXPECT_EQ(object.permissions[0] & PhysicsObject::PermissionSelectable, 0);

    AttachmentUtils::Unsnap(object, 0, test.world->physicsObjects);
    RopeUtils::AttachmentChanged(rope, object, 0, test.world->physicsObjects);
    EXPECT_FLOAT_EQ(endA.GetMass(), 0.01f);
    EXPECT_NE(object.permissions[0] & PhysicsObject::PermissionSelectable, 0);
}

// A drag step fast enough never to look for a snap.
const Vec2 FastDrag = {0.1f, 0.0f};

TEST(RopeUtils, DraggingAnEndOfAFreeRopeMovesTheWholeRope)
{
    PhysicsTestWorld test(PhysicsMode::SetUp);
    Rope& rope = AddRope(test, {1.0f, 1.0f}, {0.0f, -0.6f});
    PhysicsObject& object = test.ObjectOf(rope.head);
    // End B goes from (1, 0.4) to (2, 0.2). With end A free the offset stays (0, -0.6), so end A,
    // which is the object's position, lands at (2, 0.8).
    RopeUtils::UpdatePos(rope, object, RopeUtils::EndBBody, {2.0f, 0.2f}, FastDrag, {},
                         test.world->physicsObjects);
    EXPECT_NEAR(rope.endOffset.y, -0.6f, 1e-6f);
    EXPECT_NEAR(BodyPos(object, RopeUtils::EndBBody).x, 2.0f, 1e-5f);
    EXPECT_NEAR(BodyPos(object, RopeUtils::EndBBody).y, 0.2f, 1e-5f);
    EXPECT_NEAR(object.position.y, 0.8f, 1e-5f);
}

TEST(RopeUtils, DraggingTheHandleMovesTheMiddleUnderTheTouch)
{
    PhysicsTestWorld test(PhysicsMode::SetUp);
    Rope& rope = AddRope(test, {1.0f, 1.0f}, {0.4f, -0.6f});
    PhysicsObject& object = test.ObjectOf(rope.head);
    // The handle lies half the offset from end A. Putting it at (3, 2.5) moves end A to (2.8, 2.8)
    // and leaves the offset alone.
    RopeUtils::UpdatePos(rope, object, RopeUtils::HandleBody, {3.0f, 2.5f}, FastDrag, {},
                         test.world->physicsObjects);
    EXPECT_NEAR(BodyPos(object, RopeUtils::HandleBody).x, 3.0f, 1e-5f);
    EXPECT_NEAR(BodyPos(object, RopeUtils::HandleBody).y, 2.5f, 1e-5f);
    EXPECT_NEAR(rope.endOffset.x, 0.4f, 1e-6f);
}

TEST(RopeUtils, DraggedEndStopsAtTheReachFromAHeldEnd)
{
    PhysicsTestWorld test(PhysicsMode::SetUp);
    PhysicsObject& hook = test.ObjectOf(test.Add(ItemType::Hook, {1.0f, 2.0f}));
    const Vec2 top = AttachmentUtils::GetPosWS(hook, 0);
    Rope& rope = AddRope(test, top, {0.0f, -0.3f});
    PhysicsObject& object = test.ObjectOf(rope.head);
    // A snapped end counts as held although no joint has been made yet.
    AttachmentUtils::Snap(object, 0, hook, 0);

    // The touch is 2 m from the hook, so end B stops 1.0065 m away in the same direction while end
    // A stays put. The longer rope gets new bodies at once, up to the largest number allowed.
    RopeUtils::UpdatePos(rope, object, RopeUtils::EndBBody, {top.x + 2.0f, top.y}, FastDrag, {},
                         test.world->physicsObjects);
    EXPECT_NEAR(object.position.x, top.x, 1e-5f);
    EXPECT_NEAR(Distance(top, BodyPos(object, RopeUtils::EndBBody)), 1.0065f, 1e-4f);
    EXPECT_EQ(object.bodyCount, RopeUtils::MaxChainBodies + 1);

    // Coming back within reach follows the touch again, with fewer links.
    RopeUtils::UpdatePos(rope, object, RopeUtils::EndBBody, {top.x + 0.2f, top.y}, FastDrag, {},
                         test.world->physicsObjects);
    EXPECT_NEAR(rope.endOffset.x, 0.2f, 1e-5f);
    EXPECT_EQ(object.bodyCount, RopeUtils::GetLinkCount(0.2f) + 1);
}

TEST(RopeUtils, SlowDragSnapsAnEndToAHookAndReleaseTiesIt)
{
    PhysicsTestWorld test(PhysicsMode::SetUp);
    PhysicsObject& hook = test.ObjectOf(test.Add(ItemType::Hook, {1.5f, 2.0f}));
    const Vec2 top = AttachmentUtils::GetPosWS(hook, 0);
    Rope& rope = AddRope(test, {top.x - 0.3f, top.y}, {0.0f, -0.4f});
    PhysicsObject& object = test.ObjectOf(rope.head);

    // A step of 0.001 m is slow enough to look for a snap, and the end is then 0.04 m from the
    // hook. It jumps onto the hook's point instead of staying under the touch.
    RopeUtils::UpdatePos(rope, object, RopeUtils::EndABody, {top.x - 0.04f, top.y}, {0.001f, 0.0f}, {},
                         test.world->physicsObjects);
    ASSERT_EQ(object.attachments[0].state, AttachmentPoint::StateSnapped);
    EXPECT_EQ(object.attachments[0].partnerObject, hook.index);
    EXPECT_NEAR(Distance(object.position, top), 0.0f, 1e-5f);

    // Until the release the end is just snapped; letting go turns that into an attachment with a
    // joint. The other end has no partner and stays free.
    RopeUtils::ManipulationEnded(rope, object, test.world->handleManager, test.world->physicsObjects);
    EXPECT_EQ(object.attachments[0].state, AttachmentPoint::StateAttached);
    EXPECT_NE(object.attachments[0].joint, nullptr);
    EXPECT_EQ(object.attachments[1].state, AttachmentPoint::StateFree);
}

struct GrabCase
{
    // Index of the grabbed body in the rope's body list.
    int body;
    // Which ends are tied to their hooks before the drag starts.
    bool tieA;
    bool tieB;
    // Which ends are still tied once the drag starts.
    bool tiedA;
    bool tiedB;
};

class RopeGrab : public testing::TestWithParam<GrabCase>
{
};

TEST_P(RopeGrab, LetsGoOfWhatTheDragMoves)
{
    const GrabCase& c = GetParam();
    PhysicsTestWorld test(PhysicsMode::SetUp);
    PhysicsObject& hookA = test.ObjectOf(test.Add(ItemType::Hook, {1.0f, 2.0f}));
    PhysicsObject& hookB = test.ObjectOf(test.Add(ItemType::Hook, {1.5f, 2.0f}));
    Rope& rope = AddRope(test, AttachmentUtils::GetPosWS(hookA, 0), {0.5f, 0.0f});
    PhysicsObject& object = test.ObjectOf(rope.head);
    PhysicsObjectCollection& collection = test.world->physicsObjects;
    if (c.tieA)
    {
        AttachmentUtils::Attach(object, 0, hookA, 0, collection, test.world->handleManager);
    }
    if (c.tieB)
    {
        AttachmentUtils::Attach(object, 1, hookB, 0, collection, test.world->handleManager);
    }
    // The joint that limits the length exists while both ends are tied, since it needs something
    // to hold at either side. Freeing one end must remove it, as the last check of this test
    // shows.
    ASSERT_EQ(RopeOf(test, object.handle).maxLengthJoint != nullptr, c.tieA && c.tieB);

    RopeUtils::ManipulationStarted(object, c.body, collection, test.world->handleManager);
    EXPECT_EQ(object.attachments[0].state == AttachmentPoint::StateAttached, c.tiedA);
    EXPECT_EQ(object.attachments[1].state == AttachmentPoint::StateAttached, c.tiedB);
    EXPECT_EQ(RopeOf(test, object.handle).maxLengthJoint != nullptr, c.tiedA && c.tiedB);
}

// The handle moves the whole rope and frees both ends, while an end frees itself and leaves the
// other tied. Body 5 is an inner link, and grabbing it frees nothing.
INSTANTIATE_TEST_SUITE_P(Grabs, RopeGrab,
                         testing::Values(GrabCase{RopeUtils::HandleBody, true, true, false, false},
                                         GrabCase{RopeUtils::EndABody, true, true, false, true},
                                         GrabCase{RopeUtils::EndBBody, true, true, true, false},
                                         GrabCase{RopeUtils::EndBBody, true, false, true, false},
                                         GrabCase{RopeUtils::EndABody, false, true, false, true},
                                         GrabCase{RopeUtils::EndABody, true, false, false, false},
                                         GrabCase{RopeUtils::EndBBody, false, true, false, false},
                                         GrabCase{5, true, true, true, true}));

struct ReachCase
{
    int body;
    // Which ends are held while the body is dragged to the target.
    bool holdA;
    bool holdB;
    Vec2 target;
    Vec2 allowed;
};

class RopeReach : public testing::TestWithParam<ReachCase>
{
};

// End A at (1, 1), end B at (1.5, 1).
TEST_P(RopeReach, LimitsTheDragOnlyFromAHeldEnd)
{
    const ReachCase& c = GetParam();
    // No world or bodies are needed: the limit follows from the object's position, the end offset
    // and the attachment states.
    Rope rope = {};
    rope.endOffset = {0.5f, 0.0f};
    PhysicsObject object;
    object.position = {1.0f, 1.0f};
    // End A is held by a snap and end B by a full attachment, so the cases cover both states that
    // count as held.
    object.attachments[0].state = c.holdA ? AttachmentPoint::StateSnapped : AttachmentPoint::StateFree;
    object.attachments[1].state = c.holdB ? AttachmentPoint::StateAttached : AttachmentPoint::StateFree;
    const Vec2 allowed = RopeUtils::GetConstrainedPos(rope, object, c.body, c.target);
    EXPECT_NEAR(allowed.x, c.allowed.x, 1e-5f);
    EXPECT_NEAR(allowed.y, c.allowed.y, 1e-5f);
}

// The reach is 1.0065 m. With end A held at x = 1, end B stops at 2.0065; with end B held at x =
// 1.5, end A stops at 0.4935. A target 1 m away is inside the reach and comes back unchanged.
// Holding the dragged end itself sets no limit.
INSTANTIATE_TEST_SUITE_P(
    Holds, RopeReach,
    testing::Values(ReachCase{RopeUtils::EndBBody, false, false, {5.0f, 1.0f}, {5.0f, 1.0f}},
                    ReachCase{RopeUtils::EndBBody, true, false, {5.0f, 1.0f}, {2.0065f, 1.0f}},
                    ReachCase{RopeUtils::EndBBody, true, false, {1.0f, 2.0f}, {1.0f, 2.0f}},
                    ReachCase{RopeUtils::EndABody, false, true, {-1.0f, 1.0f}, {0.4935f, 1.0f}},
                    ReachCase{RopeUtils::EndABody, true, false, {-1.0f, 1.0f}, {-1.0f, 1.0f}},
                    ReachCase{RopeUtils::EndBBody, false, true, {5.0f, 1.0f}, {5.0f, 1.0f}},
                    ReachCase{RopeUtils::HandleBody, false, true, {1.0f, -1.0f}, {1.0f, -0.0065f}}));

TEST(RopeUtils, CutSeparatesOnlyDirectlyJoinedBodies)
{
    PhysicsTestWorld test(PhysicsMode::Simulation);
    Rope& rope = AddRope(test, {1.0f, 1.0f}, {0.0f, -0.6f});
    PhysicsObject& object = test.ObjectOf(rope.head);
    const int joints = CountLinkJoints(object);

    // End B's neighbour in the body list is not its neighbour in the chain.
    RopeUtils::Cut(rope, object, RopeUtils::EndBBody, RopeUtils::EndBBody + 1);
    EXPECT_EQ(CountLinkJoints(object), joints);
    EXPECT_EQ(object.stateFlags & PhysicsObject::StateBroken, 0);

    // Bodies 4 and 5 are inner links next to each other, so exactly one joint goes and the rope is
    // marked as broken.
    RopeUtils::Cut(rope, object, 4, 5);
    EXPECT_EQ(CountLinkJoints(object), joints - 1);
    EXPECT_NE(object.stateFlags & PhysicsObject::StateBroken, 0);
    EXPECT_EQ(RopeUtils::FindLinkJoint(*object.bodies[4], *object.bodies[5]), nullptr);
}

TEST(RopeUtils, CutReleasesTheTiedObjects)
{
    PhysicsTestWorld test(PhysicsMode::Simulation);
    const HangingBucket hanging = HangBucket(test, 1.3f);
    PhysicsObject& object = *hanging.rope;
    const PhysicsObject& bucket = *hanging.bucket;
    // Lets the rope take the bucket's weight before the cut.
    test.Step(30);

    Rope& tied = RopeOf(test, hanging.ropeHandle);
    RopeUtils::Cut(tied, object, RopeUtils::GetChainBody(2, object.bodyCount - 1),
                   RopeUtils::GetChainBody(3, object.bodyCount - 1));
    // Without this the length limit would still hold the bucket to the hook across the cut, and it
    // could not fall.
    EXPECT_EQ(tied.maxLengthJoint, nullptr);
    const float before = bucket.position.y;
    // 60 steps are half a second, in which the freed bucket has to fall more than 0.3 m, farther
    // than springy links alone should let it sink.
    test.Step(60);
    EXPECT_LT(bucket.position.y, before - 0.3f);
}

} // namespace
} // namespace zq
