/*
 * Drives ghost placement frame by frame in a small set-up world: each drag moves the item, settles
 * the contacts and then runs the manipulation update. The update's results are read from one
 * GhostManipulationState, which carries the last good place, the ghost flag and the copy's index
 * from one frame to the next. A drag therefore has to begin at a free place before a colliding one
 * can leave a copy. The rope cases add a bucket and a tied rope to the same fixture and follow
 * which rope outlives the ghost state.
 */
#include "play/manipulation/GhostManipulationUtils.h"

#include "src/play/SetUpWorld.h"
#include "src/world/items/ItemTestHelpers.h"

#include "play/manipulation/GhostAnimationUtils.h"
#include "world/GamePhysicsUtils.h"
#include "world/base/math/GameMath.h"
#include "world/items/GameItemUtils.h"
#include "world/items/WorldStateUtils.h"
#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/items/links/AttachmentUtils.h"
#include "world/items/links/Rope.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <gtest/gtest.h>

namespace zq
{
namespace
{

bool IsValid(const PhysicsObject& object)
{
    return (object.flags & PhysicsObject::FlagValid) != 0;
}

bool IsGhost(const PhysicsObject& object)
{
    return (object.stateFlags & PhysicsObject::StateGhost) != 0;
}

// Two boxes apart on a shelf line; the player drags the first.
class GhostPlacement : public testing::Test
{
protected:
    GhostPlacement()
        : dragged(w.Add(ItemType::MediumBox, {1.0f, 0.5f})), other(w.Add(ItemType::MediumBox, {2.0f, 0.5f}))
    {
        w.Settle();
    }

    // One frame of the drag: the item moved by the controller, contacts made current, then ghost placement.
    void DragTo(const Vec2& position, bool allowCommit = true)
    {
        // SetPos alone leaves the old contacts in the physics world, so Settle runs before Update;
        // otherwise the update would judge the new position by the contacts of the previous one.
        GameItemUtils::SetPos(Item(), dragged, position);
        w.Settle();
        GhostManipulationUtils::Update(ghost, Item(), dragged, false, w.state->world, w.queue, allowCommit);
    }

    // Probes a place with the dragged item itself: it is moved there, the contacts are renewed and
    // the result is read. Position and contacts are then put back, so a probe between two drags
    // leaves the item where it was.
    bool CollidesAt(const Vec2& position)
    {
        const Vec2 before = dragged.position;
        GameItemUtils::SetPos(Item(), dragged, position);
        w.Settle();
        const bool colliding = PhysicsObjectUtils::IsColliding(dragged);
        GameItemUtils::SetPos(Item(), dragged, before);
        w.Settle();
        return colliding;
    }

    GameItem& Item() { return w.ItemOf(dragged); }

    // Declared before the two references, because members are initialised in this order and the
    // constructor fills the references through w.Add.
    SetUpWorld w;
    PhysicsObject& dragged;
    PhysicsObject& other;
    GhostManipulationState ghost;
};

TEST_F(GhostPlacement, DropOnAnotherItemLeavesACopyWhereItLastFitAndGlidesBackToIt)
{
    DragTo({1.0f, 0.5f});
    EXPECT_EQ(ghost.hasGoodState, 1);
    EXPECT_EQ(ghost.inGhost, 0);

    DragTo({2.0f, 0.5f});
    ASSERT_EQ(ghost.inGhost, 1);
    EXPECT_TRUE(IsGhost(dragged));
    EXPECT_FLOAT_EQ(dragged.position.x, 2.0f);
    ASSERT_GE(ghost.ghostCopy, 0);
    PhysicsObject& copy = w.Object(ghost.ghostCopy);
    EXPECT_NE(copy.stateFlags & PhysicsObject::StateGhostCopy, 0);
    EXPECT_EQ(copy.type, ItemType::MediumBox);
    // With Box2D's usual filtering, category bits of 0 match no mask, so the copy marks a place
    // without pushing or touching anything.
    EXPECT_EQ(copy.bodies[0]->GetFixtureList()->GetFilterData().categoryBits, 0);
    // Ten halvings of the metre between the good place and the drop find the edge of the other box.
    EXPECT_GT(copy.position.x, 1.0f);
    EXPECT_FALSE(CollidesAt(copy.position));
    // Ten halvings of 1 m leave a step of 1/1024 m, just under 0.001 m, so 0.002 m further on is
    // certain to be past the edge that the search closed in on.
    EXPECT_TRUE(CollidesAt({copy.position.x + 0.002f, 0.5f}));
    EXPECT_FLOAT_EQ(ghost.goodObject.position.x, copy.position.x);

    GhostAnimationState glide;
    GhostAnimationUtils::Start(glide, dragged.position, copy.position, dragged.handle);
    ASSERT_EQ(glide.state, GhostAnimationState::Running);
    // The glide's time grows with its distance at 4.5 m per second: 0.45 m would take 0.1 s.
    EXPECT_FLOAT_EQ(glide.duration, (2.0f - copy.position.x) / 4.5f);
    GhostAnimationUtils::Update(0.5f * glide.duration, glide);
    // Halfway through the time, the glide has covered more than halfway: it started fast.
    EXPECT_NEAR(glide.current.x, 2.0f - CubicInterp(-1.0f, 1.0f, 0.75f) * (2.0f - copy.position.x), 1e-5f);
    GhostAnimationUtils::Update(0.5f * glide.duration, glide);
    EXPECT_EQ(glide.state, GhostAnimationState::Finished);
    EXPECT_FLOAT_EQ(glide.current.x, copy.position.x);

    // The index is kept aside because the revert sets ghost.ghostCopy to -1, while the checks
    // below still have to look at the copy's slot.
    const int copyIndex = ghost.ghostCopy;
    GhostManipulationUtils::RevertGhostState(ghost, Item(), dragged, w.state->world, w.queue);
    EXPECT_FLOAT_EQ(dragged.position.x, w.Object(copyIndex).position.x);
    EXPECT_FALSE(IsGhost(dragged));
    EXPECT_EQ(ghost.inGhost, 0);
    EXPECT_EQ(ghost.ghostCopy, -1);
    EXPECT_FALSE(IsValid(w.Object(copyIndex)));
    // Until this call the dropped copy keeps its slot and merely lacks the valid flag, which is
    // why it can still be inspected above. Afterwards the two boxes remain.
    WorldStateUtils::RemoveInvalidItems(w.state->world);
    EXPECT_EQ(w.state->world.physicsObjects.count, 2);
}

TEST_F(GhostPlacement, FittingAgainLeavesTheGhostState)
{
    DragTo({1.0f, 0.5f});
    DragTo({2.0f, 0.5f});
    const int copyIndex = ghost.ghostCopy;
    ASSERT_GE(copyIndex, 0);
    // 0.5 m from the other box is free again, so one update ends the ghost state, drops the copy
    // and makes 1.5 the new good place.
    DragTo({1.5f, 0.5f});
    EXPECT_EQ(ghost.inGhost, 0);
    EXPECT_FALSE(IsGhost(dragged));
    EXPECT_FALSE(IsValid(w.Object(copyIndex)));
    EXPECT_FLOAT_EQ(ghost.goodObject.position.x, 1.5f);
}

TEST_F(GhostPlacement, WithoutCommitsEveryPlaceKeepsTheLastGoodOne)
{
    DragTo({1.0f, 0.5f});
    // 1.4 is free, yet with commits off the item is treated as not placed: it turns into a ghost
    // and the copy stays at 1.0, the last place that was committed.
    DragTo({1.4f, 0.5f}, false);
    ASSERT_EQ(ghost.inGhost, 1);
    ASSERT_GE(ghost.ghostCopy, 0);
    EXPECT_FLOAT_EQ(w.Object(ghost.ghostCopy).position.x, 1.0f);
}

TEST_F(GhostPlacement, FullWorldOnlyMarksTheItem)
{
    DragTo({1.0f, 0.5f});
    WorldState& world = w.state->world;
    // Adds balls until the world refuses one with null. The count is taken after that, so any
    // object added by the next drag would show.
    while (WorldStateUtils::AddNewItem(world, ItemType::TennisBall, {0.2f, 2.0f}, 0.0f, false) != nullptr)
    {
    }
    const int count = world.physicsObjects.count;
    DragTo({2.0f, 0.5f});
    EXPECT_EQ(ghost.inGhost, 1);
    EXPECT_TRUE(IsGhost(dragged));
    EXPECT_EQ(ghost.ghostCopy, -1);
    EXPECT_EQ(world.physicsObjects.count, count);
}

// A bucket with a rope tied to its handle, tied as a loaded level ties them.
class GhostWithRope : public GhostPlacement, public testing::WithParamInterface<bool>
{
protected:
    GhostWithRope() : bucket(w.Add(ItemType::Bucket, {1.0f, 1.5f}))
    {
        WorldState& world = w.state->world;
        const Vec2 handle = AttachmentUtils::GetPosWS(bucket, 0);
        GameItem* item = WorldStateUtils::AddNewItem(world, ItemType::Rope, handle, 0.0f, false);
        PhysicsObject& object = world.physicsObjects.objects[item->physicsObjectIndex];
        // The far end is set before CreatePhysics runs, so the 0.4 m offset is already in place
        // when the rope's bodies are made.
        reinterpret_cast<Rope*>(item)->endOffset = {0.0f, 0.4f};
        PhysicsObjectUtils::CreatePhysics(object, *world.physicsWorld, world.handleManager,
                                          PhysicsMode::SetUp);
        rope = object.index;
        Tie(object, 0, bucket, 0);
        GamePhysicsUtils::CreateAttachments(world);
        w.Settle();
    }

    void DragBucketTo(const Vec2& position)
    {
        GameItemUtils::SetPos(w.ItemOf(bucket), bucket, position);
        w.Settle();
        GhostManipulationUtils::Update(ghost, w.ItemOf(bucket), bucket, false, w.state->world, w.queue, true);
    }

    PhysicsObject& bucket;
    int rope = -1;
};

// The copy of the rope stays only when the player has pulled the real rope off the bucket meanwhile.
TEST_P(GhostWithRope, RopeCopyHangsFromTheCopyAndGoesWithItUnlessTheRealRopeWasLetGo)
{
    const bool letGo = GetParam();
    DragBucketTo({1.0f, 1.5f});
    DragBucketTo({2.0f, 0.5f});
    ASSERT_EQ(ghost.inGhost, 1);
    ASSERT_EQ(ghost.ropeCount, 1);
    EXPECT_EQ(ghost.ropes[0], rope);
    EXPECT_TRUE(IsGhost(w.Object(rope)));
    ASSERT_GE(ghost.ghostCopy, 0);
    PhysicsObject& copy = w.Object(ghost.ghostCopy);
    // With a rope, the copy stands where the bucket last fitted.
    EXPECT_FLOAT_EQ(copy.position.x, 1.0f);
    ASSERT_EQ(copy.attachments[0].state, AttachmentPoint::StateAttached);
    const int ropeCopy = copy.attachments[0].partnerObject;
    ASSERT_NE(ropeCopy, rope);
    EXPECT_EQ(w.Object(ropeCopy).type, ItemType::Rope);
    const Vec2 end = AttachmentUtils::GetPosWS(w.Object(ropeCopy), 0);
    const Vec2 point = AttachmentUtils::GetPosWS(copy, 0);
    EXPECT_NEAR(end.x, point.x, 1e-5f);
    EXPECT_NEAR(end.y, point.y, 1e-5f);

    if (letGo)
    {
        // Detached before the next drag, so that the update which ends the ghost state finds the
        // bucket's point without the real rope.
        AttachmentUtils::Detach(bucket, 0, w.state->world.physicsObjects, w.state->world.handleManager);
    }
    const int copyIndex = ghost.ghostCopy;
    DragBucketTo({1.2f, 1.5f});
    EXPECT_EQ(ghost.inGhost, 0);
    EXPECT_FALSE(IsValid(w.Object(copyIndex)));
    // One rope outlives the ghost state: the real one if it is still tied, otherwise the copy.
    EXPECT_EQ(IsValid(w.Object(rope)), !letGo);
    EXPECT_EQ(IsValid(w.Object(ropeCopy)), letGo);
    if (!letGo)
    {
        EXPECT_FALSE(IsGhost(w.Object(rope)));
    }
    else
    {
        // The surviving copy becomes an ordinary rope: its end is free, and nonzero category bits
        // let it collide again.
        EXPECT_EQ(w.Object(ropeCopy).attachments[0].state, AttachmentPoint::StateFree);
        EXPECT_NE(w.Object(ropeCopy).bodies[0]->GetFixtureList()->GetFilterData().categoryBits, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GhostWithRope, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info)
                         { return info.param ? "RealRopeLetGo" : "RealRopeStillTied"; });

} // namespace
} // namespace zq
