/*
 * Covers the templates that new physics objects are copied from and the collection that holds the
 * objects. Templates are global and get their sizes from image frames; a frame list that is too
 * short or has a frame too small is refused. The collection is kept without gaps: Remove moves the
 * last object into the freed slot, so bodies, items and partners that refer to it have to be
 * redirected. Adding to a full collection, or with an unknown type, gives -1 and changes nothing.
 */
#include "../PhysicsTestWorld.h"

#include "world/items/WorldStateUtils.h"
#include "world/items/bodies/PhysicsObjectTemplates.h"
#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/items/bodies/PhysicsObjectsUtils.h"
#include "world/items/links/AttachmentUtils.h"
#include "world/records/CountedArray.h"
#include "world/records/Frame.h"

#include <gtest/gtest.h>

#include <vector>

namespace zq
{
namespace
{

TEST(PhysicsObjectsUtils, TennisBallFromFortyPixelFrameHasItsSizeAndRadius)
{
    PhysicsTestWorld test;
    const PhysicsObject& ball = test.ObjectOf(test.Add(ItemType::TennisBall, {1.0f, 1.0f}));

    EXPECT_NEAR(ball.size, 0.0620f, 1e-4f);
    ASSERT_EQ(ball.bodyCount, 1);
    const b2Fixture* fixture = ball.bodies[0]->GetFixtureList();
    ASSERT_EQ(fixture->GetType(), b2Shape::e_circle);
    // The circle is a little smaller than the item's size: 0.9 * 0.0620 is about 0.0558.
    EXPECT_FLOAT_EQ(fixture->GetShape()->m_radius, 0.9f * ball.size);
    EXPECT_NEAR(ball.bodies[0]->GetMass(), 0.057f, 1e-6f);
}

TEST(PhysicsObjectsUtils, TemplatesKeepTheirValuesWhenFramesAreMissing)
{
    PhysicsTestWorld::InitializeTemplates();
    const float before = PhysicsObjectTemplates[ItemType::TennisBall].size;
    // A hundred frames are too few for the templates. They measure 80 pixels, so a tennis ball
    // sized from them before the refusal would differ from the value remembered above.
    std::vector<Frame> frames(100, Frame{Rect{80.0f, 0.0f, 0.0f, 80.0f}});
    // The list points into the vector and does not own the frames, so the vector has to outlive
    // it.
    const CountedArray<Frame> shortList{100, 100, frames.data()};

    EXPECT_FALSE(PhysicsObjectsUtils::InitializePhysicsObjectTemplates(shortList));
    EXPECT_EQ(PhysicsObjectTemplates[ItemType::TennisBall].size, before);
}

// A frame of 2 pixels gives an item of size 0, whose bodies have poses that are not numbers.
TEST(PhysicsObjectsUtils, FramesTooSmallToSizeAnItemAreRefused)
{
    for (const float extent : {2.0f, 7.0f, 9.0f})
    {
        SCOPED_TRACE(extent);
        // Each round starts from the standard templates, so that the remembered size is not one
        // left by an earlier round or test.
        PhysicsTestWorld::InitializeTemplates();
        const float before = PhysicsObjectTemplates[ItemType::Hook].size;
        // There are enough frames this time, and the others are a usable 40 pixels, so frame 57
        // alone decides the result.
        std::vector<Frame> frames(150, Frame{Rect{40.0f, 0.0f, 0.0f, 40.0f}});
        // The hook is measured from the width of frame 57.
        frames[57].rect.right = extent;
        const CountedArray<Frame> list{150, 150, frames.data()};

        // 2 and 7 pixels are refused and 9 is accepted, which places the limit between 7 and 9.
        const bool usable = extent > 8.0f;
        EXPECT_EQ(PhysicsObjectsUtils::InitializePhysicsObjectTemplates(list), usable);
        // Checked in both directions: a refused list leaves the hook's size untouched, and an
        // accepted one really replaces it.
        EXPECT_EQ(PhysicsObjectTemplates[ItemType::Hook].size == before, !usable);
    }
    // The last round was accepted and left a hook sized from 9 pixels. Templates are shared by the
    // whole test program, so they are put back.
    PhysicsTestWorld::InitializeTemplates();
}

TEST(PhysicsObjectsUtils, TemplatesCarryFlagsAndPoints)
{
    PhysicsTestWorld::InitializeTemplates();
    const PhysicsObject& remote = PhysicsObjectTemplates[ItemType::RadioController];
    // Compared as a whole, so any further flag on the template would fail too.
    EXPECT_EQ(remote.flags, PhysicsObject::FlagValid | PhysicsObject::FlagMoving);
    const PhysicsObject& rope = PhysicsObjectTemplates[ItemType::Rope];
    EXPECT_EQ(rope.attachmentCount, 2);
    EXPECT_EQ(rope.partCount, 3);
    // The mask holds the kinds of point that a rope's end may be tied to, one bit for each kind.
    EXPECT_EQ(rope.attachments[1].acceptMask, AttachmentPoint::KindHook | AttachmentPoint::KindHangingPoint);
    EXPECT_EQ(rope.permissions[2], PhysicsObject::PermissionSelectable);
    EXPECT_EQ(PhysicsObjectTemplates[ItemType::ZipLine].attachments[0].bodyIndex, 2);
    EXPECT_FLOAT_EQ(PhysicsObjectTemplates[ItemType::Dart].angle, -0.5f * 3.141592f);
}

TEST(PhysicsObjectsUtils, RemovingMiddleSlotMovesLastIntoIt)
{
    PhysicsTestWorld test;
    GameItem* items[5];
    for (int i = 0; i < 4; ++i)
    {
        items[i] = &test.Add(ItemType::Hook, {0.5f * static_cast<float>(i), 1.0f});
    }
    // The rope is added last, into slot 4, so it is the object that moves when slot 3 is freed.
    items[4] = &test.AddWithoutBodies(ItemType::Rope, {0.0f, 1.0f});
    const Handle movedHandle = items[4]->handle;
    const Handle hookHandle = items[0]->handle;
    PhysicsObjectCollection& objects = test.world->physicsObjects;
    PhysicsObject& rope = objects.objects[4];
    test.AddBox(rope, {0.0f, 0.97f}, 0.01f, b2_dynamicBody);
    test.AddBox(rope, {0.2f, 0.97f}, 0.01f, b2_dynamicBody);
    // The tie makes hook 0 record the rope by its slot number, 4, which has to become 3 after the
    // move.
    AttachmentUtils::Attach(rope, 0, objects.objects[0], 0, objects, test.world->handleManager);

    // Ties go before the slot does: partners record slot numbers, and once another object moves
    // in, an old number would name the wrong one.
    AttachmentUtils::RemoveAllAttachments(objects.objects[3], objects, test.world->handleManager);
    PhysicsObjectsUtils::Remove(3, objects, test.world->handleManager);

    ASSERT_EQ(objects.count, 4);
    const PhysicsObject& moved = objects.objects[3];
    EXPECT_EQ(moved.handle, movedHandle);
    EXPECT_EQ(moved.index, 3);
    for (int i = 0; i < moved.bodyCount; ++i)
    {
        // A body points back to its object, and the object now lives at another address. A body
        // left with the old pointer would lead to slot 4, which is no longer in use.
        EXPECT_EQ(PhysicsObjectUtils::GetPhysicsObject(moved.bodies[i]), &moved);
    }
    EXPECT_EQ(static_cast<GameItem*>(test.world->handleManager.Get(movedHandle))->physicsObjectIndex, 3);
    EXPECT_EQ(objects.objects[0].attachments[0].partnerObject, 3);
    EXPECT_EQ(static_cast<GameItem*>(test.world->handleManager.Get(hookHandle))->physicsObjectIndex, 0);
}

TEST(PhysicsObjectsUtils, RemovingLastSlotOnlyShrinksTheCollection)
{
    PhysicsTestWorld test;
    test.Add(ItemType::SmallBox, {1.0f, 1.0f});
    test.Add(ItemType::SmallBox, {2.0f, 1.0f});
    PhysicsObjectCollection& objects = test.world->physicsObjects;

    // Slot 1 is the last, so nothing has to move. Slot 7 in the next call is past the count and is
    // ignored.
    PhysicsObjectsUtils::Remove(1, objects, test.world->handleManager);
    PhysicsObjectsUtils::Remove(7, objects, test.world->handleManager);

    EXPECT_EQ(objects.count, 1);
    EXPECT_EQ(objects.objects[0].index, 0);
}

TEST(PhysicsObjectsUtils, AddBeyondCapacityFailsAndLeavesTheWorldAsItWas)
{
    PhysicsTestWorld test;
    for (int i = 0; i < PhysicsObjectCollection::MaxObjects; ++i)
    {
        ASSERT_NE(WorldStateUtils::AddNewItem(*test.world, ItemType::SmallBox, {1.0f, 1.0f}, 0.0f, false),
                  nullptr);
    }
    // Remembered so that a failed add can be shown to leave no item behind.
    const int itemsBefore = test.world->items.count[ItemType::SmallBox];

    EXPECT_EQ(PhysicsObjectsUtils::Add(test.world->physicsObjects, ItemType::SmallBox), -1);
    // A new item needs a game item, a handle and a physics object. When no object slot is free,
    // the other two must not remain, or the handle would lead to an item without an object.
    EXPECT_EQ(WorldStateUtils::AddNewItem(*test.world, ItemType::SmallBox, {1.0f, 1.0f}, 0.0f, false),
              nullptr);
    EXPECT_EQ(test.world->physicsObjects.count, PhysicsObjectCollection::MaxObjects);
    EXPECT_EQ(test.world->items.count[ItemType::SmallBox], itemsBefore);
    EXPECT_EQ(test.world->handleManager.GetCount(), PhysicsObjectCollection::MaxObjects);
}

TEST(PhysicsObjectsUtils, AddRefusesValuesBeyondTheItemTypes)
{
    PhysicsObjectCollection objects;
    // No template exists for the value 63, so it has to be refused before it is used as an index.
    EXPECT_EQ(PhysicsObjectsUtils::Add(objects, static_cast<ItemType::Enum>(63)), -1);
    EXPECT_EQ(objects.count, 0);
}

} // namespace
} // namespace zq
