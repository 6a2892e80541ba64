/*
 * Exercises the operations that act on a whole world: converting points, adding and removing
 * items, marking them fixed, copying a world and resetting part of one. An item lives in three
 * records that must agree, its entry in the handle table, its game item and its physics object, so
 * most tests change one world and then follow the links between these records. Removal takes two
 * calls in order: InvalidateItem drops the bodies and ties at once, and RemoveInvalidItems later
 * frees the slots and handles. The copy tests compare against a plain struct copy of the same
 * world.
 */
#include "PhysicsTestWorld.h"

#include "shell/GameParams.h"
#include "world/base/math/GameMath.h"
#include "world/items/WorldStateUtils.h"
#include "world/items/links/AttachmentUtils.h"
#include "world/levels/LevelLayout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace zq
{
namespace
{

// Boxes and balls in turn along a row, their handles in order.
void AddRow(PhysicsTestWorld& test, Handle (&handles)[5])
{
    // The x coordinate equals the place in the row, so a test can still tell an item by its
    // position after removals have moved it to another slot.
    for (int i = 0; i < 5; ++i)
    {
        handles[i] =
            test.Add(i % 2 == 0 ? ItemType::SmallBox : ItemType::TennisBall, {static_cast<float>(i), 1.0f})
                .handle;
    }
}

// What a reader can find in two worlds' physics objects, slot by slot over the whole collection.
void ExpectSameObjects(const WorldState& copy, const WorldState& whole)
{
    EXPECT_EQ(copy.physicsObjects.count, whole.physicsObjects.count);
    // Runs to MaxObjects and not to the count, so an old object left in a slot past the last one
    // in use shows up as a difference.
    for (int i = 0; i < PhysicsObjectCollection::MaxObjects; ++i)
    {
        const PhysicsObject& a = copy.physicsObjects.objects[i];
        const PhysicsObject& b = whole.physicsObjects.objects[i];
        EXPECT_EQ(a.type, b.type) << "slot " << i;
        EXPECT_EQ(a.index, b.index) << "slot " << i;
        EXPECT_EQ(a.handle, b.handle) << "slot " << i;
        EXPECT_EQ(a.flags, b.flags) << "slot " << i;
        EXPECT_EQ(a.position.x, b.position.x) << "slot " << i;
        EXPECT_EQ(a.angle, b.angle) << "slot " << i;
        EXPECT_EQ(a.bodyCount, b.bodyCount) << "slot " << i;
    }
}

TEST(WorldStateUtils, ScreenAndWorldPointsConvertBothWays)
{
    const auto world = std::make_unique<WorldState>();
    const Vec2 origin = WorldStateUtils::WorldPtToScreenPt({0.0f, 0.0f}, *world);
    EXPECT_FLOAT_EQ(origin.x, 0.0f);
    // World y of 0 is the floor and not the top of the screen, so the world origin lands at the
    // floor's height in pixels.
    EXPECT_FLOAT_EQ(origin.y, GameParams::FloorHeightInPixels);
    // The factor is metres per pixel: 300 pixels come to about 0.999 metres.
    EXPECT_FLOAT_EQ(WorldStateUtils::GetPixelToMetersFactor(*world), 0.0033300782f);

    const Vec2 screen = {700.0f, 300.0f};
    // The round trip multiplies and divides floats, so the result may miss the start by a rounding
    // error; a thousandth of a pixel is allowed.
    const Vec2 back =
        WorldStateUtils::WorldPtToScreenPt(WorldStateUtils::ScreenPtToWorldPt(screen, *world), *world);
    EXPECT_NEAR(back.x, screen.x, 1e-3f);
    EXPECT_NEAR(back.y, screen.y, 1e-3f);
}

TEST(WorldStateUtils, NewItemsAddTheirAngleToTheTemplatesAndStoredOnesTakeItAsIs)
{
    PhysicsTestWorld test;
    const GameItem& added = test.AddWithoutBodies(ItemType::Dart, {1.0f, 2.0f}, 0.5f);
    // The dart's template is already turned by -pi/2, and a new item adds its own angle to that:
    // -1.5708 + 0.5 = -1.0708.
    EXPECT_FLOAT_EQ(test.ObjectOf(added).angle, -0.5f * Pi + 0.5f);
    EXPECT_EQ(test.ObjectOf(added).handle, added.handle);
    EXPECT_FLOAT_EQ(test.ObjectOf(added).position.y, 2.0f);
    const Handle stored = added.handle;

    // A second, empty world takes the handle made in the first. The item must get exactly this
    // handle and not the next free one, or references stored elsewhere by handle would miss it.
    auto other = std::make_unique<WorldState>();
    GameItem* restored = WorldStateUtils::AddItemWithHandle(*other, stored, {1.0f, 2.0f}, 0.5f);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->handle, stored);
    EXPECT_EQ(other->handleManager.Get(stored), restored);
    // An item restored by its handle brings its final angle, so 0.5 stays 0.5. Adding the
    // template's -pi/2 here would turn a dart further each time it was stored and restored.
    EXPECT_FLOAT_EQ(other->physicsObjects.objects[restored->physicsObjectIndex].angle, 0.5f);
}

TEST(WorldStateUtils, HandleWithoutAnItemTypeAddsNothing)
{
    auto world = std::make_unique<WorldState>();
    // The two handles differ in their top six bits, which hold 63 here and 0 in the next call.
    // Neither value stands for an item type, so there is no template to build from.
    EXPECT_EQ(WorldStateUtils::AddItemWithHandle(*world, 63u << 26 | 1u << 12, {0.0f, 0.0f}, 0.0f), nullptr);
    EXPECT_EQ(WorldStateUtils::AddItemWithHandle(*world, 1u << 12, {0.0f, 0.0f}, 0.0f), nullptr);
    EXPECT_EQ(world->physicsObjects.count, 0);
    EXPECT_EQ(world->items.total, 0);
}

TEST(WorldStateUtils, RemovesEveryInvalidatedItemWhateverItsSlot)
{
    PhysicsTestWorld test;
    Handle handles[5];
    AddRow(test, handles);
    HandleManager& table = test.world->handleManager;
    // Items are fetched through the handle table because it leads to the current item wherever
    // that is stored.
    WorldStateUtils::InvalidateItem(*static_cast<GameItem*>(table.Get(handles[1])), *test.world);
    WorldStateUtils::InvalidateItem(*static_cast<GameItem*>(table.Get(handles[3])), *test.world);
    // After invalidation the five objects still hold their slots, while the bodies are down from 5
    // to 3. Slot numbers therefore stay valid until RemoveInvalidItems runs.
    EXPECT_EQ(test.world->physicsObjects.count, 5);
    EXPECT_EQ(test.Physics().GetBodyCount(), 3);

    // Each removal moves the last object into the gap. Whether slot 1 or slot 3 goes first, item 4
    // ends in slot 1 and the order becomes 0, 4, 2; a pass that lost track of the moved object
    // could skip an invalid one.
    WorldStateUtils::RemoveInvalidItems(*test.world);

    EXPECT_EQ(test.world->physicsObjects.count, 3);
    EXPECT_EQ(table.Get(handles[1]), nullptr);
    EXPECT_EQ(table.Get(handles[3]), nullptr);
    for (const int kept : {0, 2, 4})
    {
        const auto* item = static_cast<GameItem*>(table.Get(handles[kept]));
        ASSERT_NE(item, nullptr);
        // The link is followed both ways, from the item to its slot and from the slot back to the
        // handle, because a move has to update both sides.
        const PhysicsObject& object = test.world->physicsObjects.objects[item->physicsObjectIndex];
        EXPECT_EQ(object.handle, handles[kept]);
        EXPECT_EQ(object.index, item->physicsObjectIndex);
        EXPECT_FLOAT_EQ(object.position.x, static_cast<float>(kept));
    }
}

TEST(WorldStateUtils, InvalidatingAnItemUntiesIt)
{
    PhysicsTestWorld test;
    PhysicsObject& hook = test.ObjectOf(test.Add(ItemType::Hook, {1.0f, 1.0f}));
    // The hook's point lies 0.03 below its centre, so a height of 0.97 puts the rope's end right
    // on it.
    GameItem& ropeItem = test.AddWithoutBodies(ItemType::Rope, {1.0f, 0.97f});
    PhysicsObject& rope = test.ObjectOf(ropeItem);
    // The rope gets one body by hand, since a joint needs a body on both sides.
    test.AddBox(rope, {1.0f, 0.97f}, 0.01f, b2_dynamicBody);
    AttachmentUtils::Attach(rope, 0, hook, 0, test.world->physicsObjects, test.world->handleManager);

    WorldStateUtils::InvalidateItem(ropeItem, *test.world);

    // Box2D destroys a body's joints together with the body, so the hook's point has to be freed
    // as well, or it would keep naming a joint that no longer exists.
    EXPECT_EQ(hook.attachments[0].state, AttachmentPoint::StateFree);
    EXPECT_EQ(test.Physics().GetJointCount(), 0);
    // The rope's slot can still be read here, since RemoveInvalidItems has not run.
    EXPECT_EQ(rope.bodyCount, 0);
    EXPECT_EQ(rope.flags & PhysicsObject::FlagValid, 0);
}

TEST(WorldStateUtils, FixedMarksFollowTheType)
{
    PhysicsTestWorld test;
    test.AddWithoutBodies(ItemType::GoalStar, {1.0f, 1.0f});
    test.AddWithoutBodies(ItemType::SmallBox, {1.0f, 1.0f});
    const PhysicsObject* objects = test.world->physicsObjects.objects;

    // The star is in slot 0 and the box in slot 1. The first call must leave the box unmarked, so
    // that the mark it gets from the next call is known to come from there.
    WorldStateUtils::MarkAllStarsFixed(*test.world);
    EXPECT_NE(objects[0].flags & PhysicsObject::FlagFixed, 0);
    EXPECT_EQ(objects[1].flags & PhysicsObject::FlagFixed, 0);
    WorldStateUtils::MarkAllObjectsFixed(*test.world);
    EXPECT_NE(objects[1].flags & PhysicsObject::FlagFixed, 0);
    WorldStateUtils::MarkAllObjectsNotFixed(*test.world);
    EXPECT_EQ(objects[0].flags & PhysicsObject::FlagFixed, 0);
    EXPECT_EQ(objects[1].flags & PhysicsObject::FlagFixed, 0);
}

// The level's own items keep their marks; what the player placed from the toolbox is freed.
TEST(WorldStateUtils, SolutionItemsFromTheToolboxAreFreed)
{
    PhysicsTestWorld test;
    test.AddWithoutBodies(ItemType::Shelf, {1.0f, 1.0f});
    test.AddWithoutBodies(ItemType::SmallBox, {1.0f, 1.0f});
    test.AddWithoutBodies(ItemType::Balloon, {1.0f, 1.0f});
    const PhysicsObject* objects = test.world->physicsObjects.objects;
    const std::unique_ptr<LevelLayout> level = std::make_unique<LevelLayout>();
    // The level names the shelf in slot 0 and the balloon in slot 2. The box in slot 1 is missing
    // from the list, which is what makes it count as the player's.
    level->itemCount = 2;
    level->items[0].handle = objects[0].handle;
    level->items[1].handle = objects[2].handle;
    // Everything starts out fixed, so a mark missing later was cleared by the call under test.
    WorldStateUtils::MarkAllObjectsFixed(*test.world);

    WorldStateUtils::MarkAllSolutionItemsFromToolboxNotFixed(*test.world, *level);

    EXPECT_NE(objects[0].flags & PhysicsObject::FlagFixed, 0);
    EXPECT_EQ(objects[1].flags & PhysicsObject::FlagFixed, 0);
    EXPECT_NE(objects[2].flags & PhysicsObject::FlagFixed, 0);

    // An empty layout names no items, so each object counts as coming from the toolbox and loses
    // its mark.
    WorldStateUtils::MarkAllSolutionItemsFromToolboxNotFixed(*test.world, LevelLayout());
    for (int i = 0; i < test.world->physicsObjects.count; ++i)
    {
        EXPECT_EQ(objects[i].flags & PhysicsObject::FlagFixed, 0) << i;
    }
}

// The copies that the frame makes read as whole copies, even over a copy of a larger world, and even
// where removed items left their last slots behind.
TEST(WorldStateUtils, CopiesOfThePartsInUseReadAsWholeCopies)
{
    // Eight balls against the four items that the source has left: slots 4 to 7 of the target hold
    // old objects that the copy has to make unreadable.
    PhysicsTestWorld larger;
    for (int i = 0; i < 8; ++i)
    {
        larger.Add(ItemType::TennisBall, {static_cast<float>(i), 2.0f});
    }
    PhysicsTestWorld test;
    Handle handles[5];
    AddRow(test, handles);
    HandleManager& table = test.world->handleManager;
    // Removing item 1 moves item 4 into slot 1 and leaves slot 4 beyond the count.
    WorldStateUtils::InvalidateItem(*static_cast<GameItem*>(table.Get(handles[1])), *test.world);
    WorldStateUtils::RemoveInvalidItems(*test.world);
    test.world->camera.center = {300.0f, 200.0f};
    const auto whole = std::make_unique<WorldState>(*test.world);

    const auto copy = std::make_unique<WorldState>(*larger.world);
    WorldStateUtils::CopyInUse(*copy, *test.world);
    ExpectSameObjects(*copy, *whole);
    // The total is the number of buffer bytes in use and sets the length of the comparison below,
    // so a mismatch ends the test here.
    ASSERT_EQ(copy->items.total, whole->items.total);
    EXPECT_EQ(std::memcmp(copy->items.buffer, whole->items.buffer, static_cast<size_t>(whole->items.total)),
              0);
    EXPECT_EQ(std::memcmp(copy->items.start, whole->items.start, sizeof whole->items.start), 0);
    EXPECT_EQ(std::memcmp(copy->items.count, whole->items.count, sizeof whole->items.count), 0);
    EXPECT_EQ(copy->handleManager.GetCount(), whole->handleManager.GetCount());
    // Free entries are compared too, since their chain of next free indices decides which entry
    // and serial a later item gets. ASSERT stops at the first difference instead of reporting one
    // for each entry of the table.
    for (int i = 0; i < HandleManager::MaxEntries; ++i)
    {
        const HandleManager::HandleEntry& a = copy->handleManager.entries[i];
        const HandleManager::HandleEntry& b = whole->handleManager.entries[i];
        ASSERT_EQ(a.GetNextFreeIndex(), b.GetNextFreeIndex()) << "entry " << i;
        ASSERT_EQ(a.GetSerial(), b.GetSerial()) << "entry " << i;
        ASSERT_EQ(a.IsActive(), b.IsActive()) << "entry " << i;
        ASSERT_EQ(a.pointer, b.pointer) << "entry " << i;
    }
    EXPECT_EQ(copy->handleManager.Get(handles[1]), nullptr);
    // Copied entries keep their pointers, so a lookup through the copy returns the item inside the
    // source world and not the copy's own bytes.
    EXPECT_EQ(copy->handleManager.Get(handles[4]), table.Get(handles[4]));
    EXPECT_EQ(copy->camera.center.x, 300.0f);
    // The pointer to the physics world is copied as well: both worlds refer to one b2World, and no
    // bodies are duplicated.
    EXPECT_EQ(copy->physicsWorld, test.world->physicsWorld);

    // CopyPhysicsObjects is checked for the object collection alone; the rest of the target is not
    // compared.
    const auto previous = std::make_unique<WorldState>(*larger.world);
    WorldStateUtils::CopyPhysicsObjects(*previous, *test.world);
    ExpectSameObjects(*previous, *whole);
}

TEST(WorldStateUtils, PartialResetKeepsToolboxAndCamera)
{
    PhysicsTestWorld test;
    test.Add(ItemType::SmallBox, {1.0f, 1.0f});
    Toolbox& toolbox = test.world->toolbox;
    toolbox.slots[0] = ToolboxSlot(ItemType::Balloon, toolbox.getPaddingAroundItems(), 1);
    toolbox.slotCount = 1;
    test.world->camera.center = {300.0f, 200.0f};
    b2World* physics = test.world->physicsWorld;

    WorldStateUtils::PartialReset(*test.world);

    EXPECT_EQ(test.world->physicsObjects.count, 0);
    // Slot 0 was in use before, so an index of -1 shows that the object itself was cleared and not
    // just the count.
    EXPECT_EQ(test.world->physicsObjects.objects[0].index, -1);
    EXPECT_EQ(test.world->items.total, 0);
    EXPECT_EQ(test.world->handleManager.GetCount(), 0);
    ASSERT_EQ(toolbox.slotCount, 1);
    EXPECT_EQ(toolbox.slots[0].type, ItemType::Balloon);
    EXPECT_EQ(test.world->camera.center.x, 300.0f);
    // The same physics world stays in place, so its owner can go on using it after the reset.
    EXPECT_EQ(test.world->physicsWorld, physics);
}

} // namespace
} // namespace zq
