/*
 * Drives the operations a player or a collision performs on an item: impact sounds, sticking,
 * flipping, turning, dragging, copying and breaking. A test adds items to a small physics world,
 * lets the item build its bodies or places simple boxes by hand, makes the call and then compares
 * the physics object, its Box2D bodies and joints, and the queued actions. A full drag runs
 * ManipulationStarted, UpdatePos and ManipulationEnded in that order. Adding an item can move the
 * records of others, so several tests keep handles or fetch a record again.
 */
#include "ItemTestHelpers.h"
#include "PhysicsTestWorld.h"

#include "world/GamePhysicsUtils.h"
#include "world/base/ActionQueueUtils.h"
#include "world/base/ActionType.h"
#include "world/items/GameItemUtils.h"
#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/items/links/AttachmentUtils.h"
#include "world/items/links/Rope.h"
#include "world/items/links/RopeUtils.h"
#include "world/items/objects/Book.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

namespace zq
{
namespace
{

// One row of the impact table. A negative sound means that the item must stay silent, and the
// volume is then not compared.
struct ImpactCase
{
    ItemType::Enum type;
    float approachSpeed;
    int32_t sound;
    float volume;
};

class ImpactSounds : public testing::TestWithParam<ImpactCase>
{
};

TEST_P(ImpactSounds, FollowTheItemAndTheApproachSpeed)
{
    const ImpactCase& c = GetParam();
    PhysicsTestWorld test;
    const GameItem& item = test.AddWithoutBodies(c.type, {1.0f, 2.0f});

    GameItemUtils::HandleCollisionSounds(item, test.ObjectOf(item), 0, c.approachSpeed, test.queue);

    if (c.sound < 0)
    {
        EXPECT_EQ(test.queue.count, 0);
        return;
    }
    ASSERT_EQ(test.queue.count, 1);
    const Action& action = test.queue.actions[0];
    EXPECT_EQ(action.type, ActionType::PlaySound);
    EXPECT_EQ(action.handle, item.handle);
    EXPECT_FLOAT_EQ(action.position.y, 2.0f);
    // The bouncy ball may play any sound from 57 to 59, so the 57 in its row is not compared
    // exactly.
    if (c.type == ItemType::BouncyBall)
    {
        EXPECT_GE(action.words[0].intValue, 57);
        EXPECT_LE(action.words[0].intValue, 59);
    }
    else
    {
        EXPECT_EQ(action.words[0].intValue, c.sound);
    }
    EXPECT_NEAR(action.words[1].floatValue, c.volume, 1e-6f);
}

// The bowling ball rows fit a volume of 0.2 per unit of speed, held between 0.1 and 1: a speed of
// 0.6 gives 0.12, 10 would give 2 and is cut to 1, and -3 ends at the lower bound. The truck
// follows the same slope with 2.5 giving 0.5, while the small box reaches only 0.2 at that speed.
INSTANTIATE_TEST_SUITE_P(Items, ImpactSounds,
                         testing::Values(ImpactCase{ItemType::BowlingBall, 10.0f, 17, 1.0f},
                                         ImpactCase{ItemType::BowlingBall, 0.6f, 17, 0.12f},
                                         ImpactCase{ItemType::BowlingBall, -3.0f, 17, 0.1f},
                                         ImpactCase{ItemType::LaundryBasket, 5.0f, 25, 0.1f},
                                         ImpactCase{ItemType::SmallBox, 2.5f, 24, 0.2f},
                                         ImpactCase{ItemType::Truck, 2.5f, 27, 0.5f},
                                         ImpactCase{ItemType::Helicopter, 0.9f, -1, 0.0f},
                                         ImpactCase{ItemType::BouncyBall, 1.0f, 57, 0.2f},
                                         ImpactCase{ItemType::Shelf, 10.0f, -1, 0.0f}));

TEST(GameItemUtils, OneImpactSoundPerItemAndAtMostTenOfAKind)
{
    PhysicsTestWorld test;
    const GameItem& ball = test.AddWithoutBodies(ItemType::TennisBall, {1.0f, 1.0f});
    GameItemUtils::HandleCollisionSounds(ball, test.ObjectOf(ball), 0, 3.0f, test.queue);
    // The same ball again while its first sound is still queued, so the count stays at 1.
    GameItemUtils::HandleCollisionSounds(ball, test.ObjectOf(ball), 0, 3.0f, test.queue);
    EXPECT_EQ(test.queue.count, 1);

    // One sound is already queued, so nine of these eleven balls fill the queue up to ten and the
    // last two add nothing.
    for (int i = 0; i < 11; ++i)
    {
        const GameItem& other = test.AddWithoutBodies(ItemType::TennisBall, {1.0f, 1.0f});
        GameItemUtils::HandleCollisionSounds(other, test.ObjectOf(other), 0, 3.0f, test.queue);
    }
    EXPECT_EQ(test.queue.count, 10);
}

TEST(GameItemUtils, StuckDartHingeHoldsByImpactSpeed)
{
    PhysicsTestWorld test;
    GameItem& dart = test.AddWithoutBodies(ItemType::Dart, {1.0f, 1.0f});
    // Read before the box is added, because that insert can move the dart's record and leave the
    // reference pointing at other bytes.
    const Handle dartHandle = dart.handle;
    const b2Body* dartBody = test.AddBox(test.ObjectOf(dart), {1.0f, 1.0f}, 0.02f, b2_dynamicBody);
    const Handle boxHandle = test.Add(ItemType::MediumBox, {1.1f, 1.0f}).handle;

    GameItemUtils::AttachSharpObject(dartHandle, 0, boxHandle, 0, {1.05f, 1.0f}, 2.5f,
                                     test.world->handleManager, test.world->physicsObjects, test.queue);

    ASSERT_EQ(test.Physics().GetJointCount(), 1);
    // The cast holds only for a revolute joint. The count of 1 checked above makes the head of the
    // list the joint that was just created.
    auto* joint = static_cast<b2RevoluteJoint*>(test.Physics().GetJointList());
    EXPECT_EQ(joint->GetBodyA(), dartBody);
    EXPECT_FLOAT_EQ(joint->GetMaxMotorTorque(), 1.0f);
    // Box2D stops jointed bodies from colliding unless this flag is set, so the dart and the box
    // still touch each other.
    EXPECT_TRUE(joint->GetCollideConnected());
    ASSERT_EQ(test.queue.count, 1);
    EXPECT_EQ(test.queue.actions[0].words[0].intValue, 22);
    // The impact speed of 2.5 gives a volume of 0.5.
    EXPECT_FLOAT_EQ(test.queue.actions[0].words[1].floatValue, 0.5f);

    // Neither of the next two calls may create a joint: the first passes an altered handle that
    // does not name the box, the second a body index of 5 although the dart has a single body. The
    // joint count therefore stays at 1.
    GameItemUtils::AttachSharpObject(dartHandle, 0, boxHandle + (1 << 12), 0, {1.05f, 1.0f}, 2.5f,
                                     test.world->handleManager, test.world->physicsObjects, test.queue);
    GameItemUtils::AttachSharpObject(dartHandle, 5, boxHandle, 0, {1.05f, 1.0f}, 2.5f,
                                     test.world->handleManager, test.world->physicsObjects, test.queue);
    EXPECT_EQ(test.Physics().GetJointCount(), 1);
}

TEST(GameItemUtils, ReleasedBelowTheFloorLineEndsOnIt)
{
    PhysicsTestWorld test;
    GameItem& box = test.Add(ItemType::MediumBox, {1.0f, -0.2f});
    PhysicsObject& object = test.ObjectOf(box);

    GameItemUtils::ManipulationEnded(box, object, *test.world);

    // Only the stored position is raised to the floor line. The body is still at -0.2 when the
    // call returns.
    EXPECT_EQ(object.position.y, 0.0f);
    EXPECT_FLOAT_EQ(object.bodies[0]->GetPosition().y, -0.2f);
}

TEST(GameItemUtils, FlipMirrorsAndRebuildsInSetUp)
{
    PhysicsTestWorld test(PhysicsMode::SetUp);
    GameItem& shelf = test.Add(ItemType::Shelf, {1.0f, 1.0f});
    PhysicsObject& object = test.ObjectOf(shelf);

    GameItemUtils::Flip(shelf, object, test.world->handleManager, test.world->physicsObjects, test.queue);
    EXPECT_EQ(object.mirrorX, -1.0f);
    ASSERT_EQ(object.bodyCount, 1);
    // A count of 1 shows that the old body was destroyed when the mirrored one was built.
    EXPECT_EQ(test.Physics().GetBodyCount(), 1);
    EXPECT_EQ(object.bodies[0]->GetType(), b2_dynamicBody);

    // A second flip restores the first orientation, again without leaving an extra body behind.
    GameItemUtils::Flip(shelf, object, test.world->handleManager, test.world->physicsObjects, test.queue);
    EXPECT_EQ(object.mirrorX, 1.0f);
    EXPECT_EQ(test.Physics().GetBodyCount(), 1);
}

TEST(GameItemUtils, FlipReleasesAttachmentsWithTheirSound)
{
    PhysicsTestWorld test(PhysicsMode::SetUp);
    GameItem& hookItem = test.Add(ItemType::Hook, {1.0f, 1.0f});
    PhysicsObject& hook = test.ObjectOf(hookItem);
    // A hook's tie point lies 0.03 below its centre, so a rope end at 0.97 meets the hook at 1.0
    // exactly.
    PhysicsObject& rope = test.ObjectOf(test.AddWithoutBodies(ItemType::Rope, {1.0f, 0.97f}));
    test.AddBox(rope, {1.0f, 0.97f}, 0.01f, b2_dynamicBody);
    AttachmentUtils::Attach(rope, 0, hook, 0, test.world->physicsObjects, test.world->handleManager);

    GameItemUtils::Flip(hookItem, hook, test.world->handleManager, test.world->physicsObjects, test.queue);

    // Flip is given only the hook, yet the rope's side of the attachment has to be freed too, or
    // it would still name a partner that let go.
    EXPECT_EQ(rope.attachments[0].state, AttachmentPoint::StateFree);
    EXPECT_EQ(test.Physics().GetJointCount(), 0);
    ASSERT_EQ(test.queue.count, 1);
    EXPECT_EQ(test.queue.actions[0].words[0].intValue, 65);
}

TEST(GameItemUtils, TurningAndMovingCarryTheBodies)
{
    PhysicsTestWorld test;
    GameItem& item = test.AddWithoutBodies(ItemType::MediumBox, {1.0f, 1.0f});
    PhysicsObject& object = test.ObjectOf(item);
    const b2Body* centre = test.AddBox(object, {1.0f, 1.0f}, 0.05f, b2_dynamicBody);
    const b2Body* side = test.AddBox(object, {1.5f, 1.0f}, 0.05f, b2_dynamicBody);

    // A quarter turn about the item's position carries the side body from 0.5 to the right of the
    // centre to 0.5 above it, from (1.5, 1.0) to (1.0, 1.5).
    GameItemUtils::UpdateAngle(item, object, 0.5f * 3.141592f, test.world->handleManager,
                               test.world->physicsObjects);
    EXPECT_FLOAT_EQ(object.angle, 0.5f * 3.141592f);
    EXPECT_NEAR(side->GetPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(side->GetPosition().y, 1.5f, 1e-5f);
    EXPECT_FLOAT_EQ(side->GetAngle(), 0.5f * 3.141592f);

    // Moving keeps the turned layout: the side body stays 0.5 above the centre, so a new y of 0.5
    // puts it at 1.0.
    GameItemUtils::SetPos(item, object, {2.0f, 0.5f});
    EXPECT_FLOAT_EQ(centre->GetPosition().x, 2.0f);
    EXPECT_NEAR(side->GetPosition().y, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(side->GetAngle(), 0.5f * 3.141592f);
}

TEST(GameItemUtils, DraggedItemKeepsTheGrabbedBodyUnderTheFinger)
{
    PhysicsTestWorld test(PhysicsMode::SetUp);
    GameItem& item = test.AddWithoutBodies(ItemType::MediumBox, {1.0f, 1.0f});
    PhysicsObject& object = test.ObjectOf(item);
    test.AddBox(object, {1.0f, 1.0f}, 0.05f, b2_dynamicBody);
    const b2Body* grabbed = test.AddBox(object, {1.2f, 1.0f}, 0.05f, b2_dynamicBody);
    TouchState touch;
    // Index 1 is the second box added, which sits 0.2 to the right of the item's position.
    touch.bodyIndex = 1;
    touch.target = {2.0f, 1.5f};
    touch.targetAngle = 0.0f;

    GameItemUtils::UpdatePos(item, object, touch, true, test.world->handleManager, test.world->physicsObjects,
                             test.queue);

    EXPECT_FLOAT_EQ(grabbed->GetPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(grabbed->GetPosition().y, 1.5f);
    // The target applies to the grabbed body and not to the item, so the item's position ends 0.2
    // to its left: 2.0 - 0.2 = 1.8.
    EXPECT_FLOAT_EQ(object.position.x, 1.8f);
}

TEST(GameItemUtils, DraggedHookSnapsToARopeEnd)
{
    PhysicsTestWorld test(PhysicsMode::SetUp);
    PhysicsObject& rope = test.ObjectOf(test.AddWithoutBodies(ItemType::Rope, {2.0f, 1.0f}));
    test.AddBox(rope, {2.0f, 1.0f}, 0.01f, b2_dynamicBody);
    GameItem& hookItem = test.Add(ItemType::Hook, {1.0f, 1.0f});
    PhysicsObject& hook = test.ObjectOf(hookItem);
    TouchState touch;
    touch.bodyIndex = 0;
    // With the hook's centre here its tie point is at (2.02, 1.02), which is 0.02 off the rope end
    // on both axes and close enough to snap.
    touch.target = {2.02f, 1.05f};

    GameItemUtils::UpdatePos(hookItem, hook, touch, true, test.world->handleManager,
                             test.world->physicsObjects, test.queue);

    EXPECT_EQ(hook.attachments[0].state, AttachmentPoint::StateSnapped);
    EXPECT_EQ(hook.attachments[0].partnerObject, rope.index);
    EXPECT_NEAR(hook.position.x, 2.0f, 1e-5f);
    // The tie point lands on the rope end at y = 1.0, so the centre comes to rest 0.03 above it
    // instead of at the target's 1.05.
    EXPECT_NEAR(hook.position.y, 1.03f, 1e-5f);
    EXPECT_NEAR(hook.bodies[0]->GetPosition().y, 1.03f, 1e-5f);

    // Dragging far away must undo the snap on both objects, not only on the one being held.
    touch.target = {1.0f, 2.0f};
    GameItemUtils::UpdatePos(hookItem, hook, touch, true, test.world->handleManager,
                             test.world->physicsObjects, test.queue);
    EXPECT_EQ(hook.attachments[0].state, AttachmentPoint::StateFree);
    EXPECT_EQ(rope.attachments[0].state, AttachmentPoint::StateFree);
}

// A rope tied to a hook at one end and to a fixed hook at the other, its tied end dragged along.
class DraggedHookWithRope : public testing::Test
{
protected:
    // Handles are kept because each added item can move earlier records. The rope's bodies are
    // created before its ends are tied, and CreateAttachments runs last, once both ties are in
    // place.
    DraggedHookWithRope()
    {
        const Handle fixed = test.Add(ItemType::Hook, {1.0f, 2.0f}).handle;
        dragged = test.Add(ItemType::Hook, {1.4f, 2.0f}).handle;
        GameItem& ropeItem = test.AddWithoutBodies(ItemType::Rope, {1.0f, 1.97f});
        // The rope starts at (1.0, 1.97), the tie point of the fixed hook, and this offset puts
        // its other end at (1.4, 1.97), the tie point of the dragged one. It is set before
        // CreatePhysics so that the bodies are laid out to match.
        reinterpret_cast<Rope&>(ropeItem).endOffset = {0.4f, 0.0f};
        rope = ropeItem.handle;
        PhysicsObjectUtils::CreatePhysics(Object(rope), test.Physics(), test.world->handleManager, test.mode);
        Tie(Object(rope), 0, Object(fixed), 0);
        Tie(Object(rope), 1, Object(dragged), 0);
        GamePhysicsUtils::CreateAttachments(*test.world);
    }

    // Looks the record up anew on each call, so it stays correct after records have moved.
    PhysicsObject& Object(Handle handle)
    {
        return test.ObjectOf(*static_cast<GameItem*>(test.world->handleManager.Get(handle)));
    }

    // Picks the dragged hook up, moves it to the target and drops it there.
    void Drag(const Vec2& target)
    {
        GameItem& item = *static_cast<GameItem*>(test.world->handleManager.Get(dragged));
        GameItemUtils::ManipulationStarted(item, Object(dragged), 0, test.world->handleManager,
                                           test.world->physicsObjects);
        TouchState touch;
        // A hook's body sits at its centre, so the target is where the centre goes and the tie
        // point ends 0.03 lower.
        touch.bodyIndex = 0;
        touch.target = target;
        GameItemUtils::UpdatePos(item, Object(dragged), touch, true, test.world->handleManager,
                                 test.world->physicsObjects, test.queue);
        GameItemUtils::ManipulationEnded(item, Object(dragged), *test.world);
    }

    // Reads the end from the physics body and not from the record's endOffset, which lets a test
    // check the two against each other.
    Vec2 EndB()
    {
        const b2Vec2 end = Object(rope).bodies[RopeUtils::EndBBody]->GetPosition();
        return {end.x, end.y};
    }

    PhysicsTestWorld test{PhysicsMode::SetUp};
    Handle dragged = 0;
    Handle rope = 0;
};

TEST_F(DraggedHookWithRope, TiedRopeEndFollowsTheHook)
{
    Drag({1.4f, 1.7f});

    ASSERT_EQ(Object(rope).attachments[1].state, AttachmentPoint::StateAttached);
    const Vec2 tie = AttachmentUtils::GetPosWS(Object(dragged), 0);
    // The hook's centre is at 1.7 and its tie point 0.03 below that.
    EXPECT_NEAR(tie.y, 1.67f, 1e-5f);
    EXPECT_NEAR(EndB().x, tie.x, 1e-4f);
    EXPECT_NEAR(EndB().y, tie.y, 1e-4f);
    const Rope& record = *static_cast<const Rope*>(test.world->handleManager.Get(rope));
    // The stored offset must follow as well: the rope starts at 1.97 and now ends at 1.67, a
    // difference of -0.3.
    EXPECT_NEAR(record.endOffset.y, -0.3f, 1e-4f);
}

TEST_F(DraggedHookWithRope, RopeThatCannotReachLetsGo)
{
    // The tie point would be 2.0 away from the rope's start, although the rope was built only 0.4
    // long. Both sides let go and the rope's end is found at its old x of 1.4.
    Drag({3.0f, 2.0f});

    EXPECT_EQ(Object(rope).attachments[1].state, AttachmentPoint::StateFree);
    EXPECT_EQ(Object(dragged).attachments[0].state, AttachmentPoint::StateFree);
    EXPECT_NEAR(EndB().x, 1.4f, 1e-3f);
}

TEST(GameItemUtils, PipesSnapOnlyWhereSnappingIsAllowed)
{
    // Each pass builds its own world, so a snap in one cannot affect the other.
    for (const bool allowSnap : {false, true})
    {
        PhysicsTestWorld test(PhysicsMode::SetUp);
        PhysicsObject& fixedPipe = test.ObjectOf(test.AddWithoutBodies(ItemType::Pipe, {1.0f, 1.0f}));
        test.AddBox(fixedPipe, {1.0f, 1.0f}, 0.05f, b2_staticBody, 0x0001);
        GameItem& dragged = test.AddWithoutBodies(ItemType::Pipe, {2.0f, 1.0f});
        PhysicsObject& pipe = test.ObjectOf(dragged);
        test.AddBox(pipe, {2.0f, 1.0f}, 0.05f, b2_dynamicBody, 0x0001);
        TouchState touch;
        touch.bodyIndex = 0;
        // Puts the dragged pipe 0.02 too far right and 0.01 too high for its point 1 to meet point
        // 0 of the fixed pipe. A snap shows up as y going from 1.01 to 1.0.
        touch.target = {AttachmentUtils::GetPosWS(fixedPipe, 0).x + pipe.size + 0.02f, 1.01f};

        GameItemUtils::UpdatePos(dragged, pipe, touch, allowSnap, test.world->handleManager,
                                 test.world->physicsObjects, test.queue);

        EXPECT_EQ(pipe.attachments[1].state,
                  allowSnap ? AttachmentPoint::StateSnapped : AttachmentPoint::StateFree);
        EXPECT_NEAR(pipe.position.y, allowSnap ? 1.0f : 1.01f, 1e-5f);
    }
}

TEST(GameItemUtils, SetUpDataSurvivesACopy)
{
    PhysicsTestWorld test;
    GameItem& from = test.AddWithoutBodies(ItemType::Rope, {1.0f, 1.0f});
    reinterpret_cast<Rope&>(from).endOffset = {0.3f, -0.4f};
    GameItem& to = test.AddWithoutBodies(ItemType::Rope, {1.0f, 1.0f});
    // Adding the second rope can move the first one's record, so it is fetched again through slot
    // 0, which belongs to the first item added.
    GameItem& fromAgain =
        *static_cast<GameItem*>(test.world->handleManager.Get(test.world->physicsObjects.objects[0].handle));
    GameItemUtils::CopySetUpData(to, fromAgain);
    EXPECT_FLOAT_EQ(reinterpret_cast<Rope&>(to).endOffset.y, -0.4f);
    EXPECT_EQ(reinterpret_cast<Rope&>(to).maxLengthJoint, nullptr);

    GameItem& book = test.AddWithoutBodies(ItemType::Book, {1.0f, 1.0f});
    reinterpret_cast<Book&>(book).variant = 3;
    GameItem& otherBook = test.AddWithoutBodies(ItemType::Book, {1.0f, 1.0f});
    // The target comes first and the source second. The source book is resolved from its handle
    // because adding the other book can move it.
    GameItemUtils::CopySetUpData(otherBook,
                                 *static_cast<GameItem*>(test.world->handleManager.Get(book.handle)));
    EXPECT_EQ(reinterpret_cast<Book&>(otherBook).variant, 3);
}

TEST(GameItemUtils, BreakingHappensOnce)
{
    PhysicsTestWorld test;
    GameItem& piggy = test.AddWithoutBodies(ItemType::PiggyBank, {1.0f, 1.0f});
    PhysicsObject& object = test.ObjectOf(piggy);
    GameItemUtils::Break(piggy, object, {0.0f, 4.0f}, test.queue);
    GameItemUtils::Break(piggy, object, {0.0f, 4.0f}, test.queue);
    // Compared with the whole flag field, so the second call may neither clear the broken state
    // nor set another flag.
    EXPECT_EQ(object.stateFlags, PhysicsObject::StateBroken);
}

} // namespace
} // namespace zq
