#include "world/LevelLayoutUtils.h"

#include "src/world/items/ItemTestHelpers.h"
#include "src/world/items/PhysicsTestWorld.h"
#include "world/GameState.h"
#include "world/items/WorldStateUtils.h"
#include "world/items/bodies/WorldBound.h"
#include "world/items/bodies/WorldBoundUtils.h"
#include "world/items/links/Rope.h"
#include "world/items/links/ZipLine.h"
#include "world/items/machines/RadioController.h"
#include "world/items/machines/Slingshot.h"
#include "world/items/machines/Trapdoor.h"
#include "world/items/machines/TrapdoorLever.h"
#include "world/items/machines/Truck.h"
#include "world/items/objects/Billboard.h"
#include "world/items/objects/Book.h"
#include "world/items/objects/Helicopter.h"
#include "world/records/Toolbox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

namespace zq
{
namespace
{

Handle MakeHandle(int type, int serial, int slot)
{
    return static_cast<Handle>(type) << 26 | static_cast<Handle>(serial) << 12 | static_cast<Handle>(slot);
}

template <typename Record> Record& RecordOf(GameState& state, Handle handle)
{
    return *static_cast<Record*>(state.world.handleManager.Get(handle));
}

// A layout of two plain balls under the given handles.
LevelLayout TwoItems(Handle first, Handle second)
{
    LevelLayout layout;
    layout.itemCount = 2;
    layout.items[0].type = static_cast<int32_t>(ItemType::FromHandle(first));
    layout.items[0].handle = first;
    layout.items[1].type = static_cast<int32_t>(ItemType::FromHandle(second));
    layout.items[1].handle = second;
    return layout;
}

class LevelLayouts : public testing::Test
{
protected:
    void SetUp() override { PhysicsTestWorld::InitializeTemplates(); }

    // Records move as others are inserted, so items are held by handle.
    Handle Add(ItemType::Enum type, const Vec2& position, float angle = 0.0f)
    {
        const GameItem* item = WorldStateUtils::AddNewItem(state->world, type, position, angle, false);
        EXPECT_NE(item, nullptr);
        return item != nullptr ? item->handle : 0;
    }

    PhysicsObject& ObjectOf(Handle handle)
    {
        const auto* item = static_cast<const GameItem*>(state->world.handleManager.Get(handle));
        return state->world.physicsObjects.objects[item->physicsObjectIndex];
    }

    std::unique_ptr<GameState> state = std::make_unique<GameState>();
};

TEST_F(LevelLayouts, CapturedLayoutAppliesBackToTheSameLevel)
{
    LevelInfo& info = state->levelInfo;
    std::strcpy(info.title, "Pulley party");
    std::strcpy(info.description, "Lift the ball");
    std::strcpy(info.authorName, "Ann");
    std::strcpy(info.serverPath, "levels/77");
    info.levelIndex = 5;
    info.backgroundIndex = 2;
    info.rewardId = 3;
    info.tested = 1;
    info.sharedPublicly = 1;

    const Handle bound = Add(ItemType::WorldBound, {0.0f, 0.0f});
    const Handle hook = Add(ItemType::Hook, {1.0f, 2.5f});
    const Handle rope = Add(ItemType::Rope, {1.0f, 2.0f});
    const Handle zipLine = Add(ItemType::ZipLine, {0.5f, 2.8f});
    const Handle slingshot = Add(ItemType::Slingshot, {2.0f, 0.3f}, 0.4f);
    const Handle book = Add(ItemType::Book, {2.5f, 0.2f});
    const Handle billboard = Add(ItemType::Billboard, {3.0f, 1.2f});
    const Handle truck = Add(ItemType::Truck, {0.4f, 0.2f});
    const Handle remote = Add(ItemType::RadioController, {0.2f, 0.2f});
    const Handle trapdoor = Add(ItemType::Trapdoor, {1.6f, 1.0f});
    const Handle lever = Add(ItemType::TrapdoorLever, {1.9f, 1.0f});
    const Handle helicopter = Add(ItemType::Helicopter, {2.2f, 2.0f});
    const Handle ball = Add(ItemType::TennisBall, {3.1f, 0.1f}, -1.25f);

    Tie(ObjectOf(rope), 0, ObjectOf(hook), 0);
    ObjectOf(ball).flags |= PhysicsObject::FlagFixed;
    ObjectOf(ball).mirrorX = -1.0f;
    RecordOf<Rope>(*state, rope).endOffset = {0.1f, -0.8f};
    RecordOf<ZipLine>(*state, zipLine).endOffset = {1.5f, -0.6f};
    RecordOf<Slingshot>(*state, slingshot).pouch = {-0.05f, 0.12f};
    RecordOf<Book>(*state, book).variant = 2;
    RecordOf<Billboard>(*state, billboard).kind = 5;
    RecordOf<Billboard>(*state, billboard).flag = 1;
    RecordOf<Truck>(*state, truck).controller = remote;
    RecordOf<RadioController>(*state, remote).linkedItem = truck;
    RecordOf<Trapdoor>(*state, trapdoor).lever = lever;
    RecordOf<TrapdoorLever>(*state, lever).trapdoor = trapdoor;
    RecordOf<Helicopter>(*state, helicopter).controller = remote;

    info.goal.type = 7;
    info.goal.itemCount = 1;
    info.goal.items[0] = ball;
    info.goal.secondItems[0] = rope;
    info.goal.timeLimit = 4;
    info.goal.height = 1.25f;
    info.goal.width = 2.5f;
    info.goal.angle = 45.0f;
    info.goal.negated = 1;

    Toolbox& toolbox = state->world.toolbox;
    toolbox.slotCount = 2;
    toolbox.slots[0] = ToolboxSlot(ItemType::Balloon, toolbox.getPaddingAroundItems(), 3);
    toolbox.slots[1] = ToolboxSlot(ItemType::Scissors, toolbox.getPaddingAroundItems(), -1);
    const int boundIndex = ObjectOf(bound).index;

    LevelLayout layout;
    LevelLayoutUtils::Get(layout, *state);
    ASSERT_EQ(13, layout.itemCount);

    const std::unique_ptr<GameState> applied = std::make_unique<GameState>();
    ASSERT_TRUE(LevelLayoutUtils::Apply(*applied, layout));

    const LevelInfo& copy = applied->levelInfo;
    EXPECT_STREQ("Pulley party", copy.title);
    EXPECT_STREQ("Lift the ball", copy.description);
    EXPECT_STREQ("Ann", copy.authorName);
    EXPECT_STREQ("levels/77", copy.serverPath);
    EXPECT_EQ(5, copy.levelIndex);
    EXPECT_EQ(2, copy.backgroundIndex);
    EXPECT_EQ(3, copy.rewardId);
    EXPECT_EQ(1, copy.tested);
    EXPECT_EQ(1, copy.sharedPublicly);
    EXPECT_EQ(0, std::memcmp(&info.goal, &copy.goal, sizeof(Goal)));

    const PhysicsObjectCollection& before = state->world.physicsObjects;
    const PhysicsObjectCollection& after = applied->world.physicsObjects;
    ASSERT_EQ(before.count, after.count);
    for (int i = 0; i < before.count; ++i)
    {
        SCOPED_TRACE(i);
        const PhysicsObject& a = before.objects[i];
        const PhysicsObject& b = after.objects[i];
        EXPECT_EQ(a.type, b.type);
        EXPECT_EQ(a.handle, b.handle);
        EXPECT_FLOAT_EQ(a.position.x, b.position.x);
        EXPECT_FLOAT_EQ(a.position.y, b.position.y);
        EXPECT_FLOAT_EQ(a.angle, b.angle);
        EXPECT_EQ(a.flags & PhysicsObject::FlagFixed, b.flags & PhysicsObject::FlagFixed);
        EXPECT_FLOAT_EQ(a.mirrorX, b.mirrorX);
        ASSERT_EQ(a.attachmentCount, b.attachmentCount);
        for (int j = 0; j < a.attachmentCount; ++j)
        {
            EXPECT_EQ(a.attachments[j].state, b.attachments[j].state);
            EXPECT_EQ(a.attachments[j].partnerObject, b.attachments[j].partnerObject);
            EXPECT_EQ(a.attachments[j].partnerPoint, b.attachments[j].partnerPoint);
        }
        EXPECT_NE(nullptr, applied->world.handleManager.Get(b.handle));
    }

    EXPECT_FLOAT_EQ(-0.8f, RecordOf<Rope>(*applied, rope).endOffset.y);
    EXPECT_FLOAT_EQ(1.5f, RecordOf<ZipLine>(*applied, zipLine).endOffset.x);
    EXPECT_FLOAT_EQ(0.12f, RecordOf<Slingshot>(*applied, slingshot).pouch.y);
    EXPECT_EQ(2, RecordOf<Book>(*applied, book).variant);
    EXPECT_EQ(5, RecordOf<Billboard>(*applied, billboard).kind);
    EXPECT_EQ(1, RecordOf<Billboard>(*applied, billboard).flag);
    EXPECT_EQ(remote, RecordOf<Truck>(*applied, truck).controller);
    EXPECT_EQ(truck, RecordOf<RadioController>(*applied, remote).linkedItem);
    EXPECT_EQ(lever, RecordOf<Trapdoor>(*applied, trapdoor).lever);
    EXPECT_EQ(trapdoor, RecordOf<TrapdoorLever>(*applied, lever).trapdoor);
    EXPECT_EQ(remote, RecordOf<Helicopter>(*applied, helicopter).controller);
    EXPECT_EQ(WorldBoundUtils::GetTypeForBackgroundIndex(2),
              RecordOf<WorldBound>(*applied, after.objects[boundIndex].handle).type);

    const Toolbox& slots = applied->world.toolbox;
    ASSERT_EQ(2, slots.slotCount);
    EXPECT_EQ(ItemType::Balloon, slots.slots[0].type);
    EXPECT_EQ(3, slots.slots[0].count);
    EXPECT_EQ(ItemType::Scissors, slots.slots[1].type);
    EXPECT_EQ(-1, slots.slots[1].count);
    EXPECT_EQ(0.0f, slots.ejectLength);

    LevelLayout again;
    LevelLayoutUtils::Get(again, *applied);
    ASSERT_EQ(layout.itemCount, again.itemCount);
    EXPECT_EQ(0, std::memcmp(layout.items, again.items, sizeof(LevelLayoutItem) * layout.itemCount));
    EXPECT_EQ(hook, layout.items[ObjectOf(hook).index].handle);
}

TEST_F(LevelLayouts, RefusedLayoutLeavesTheStateAsItWas)
{
    const Handle ball = MakeHandle(ItemType::TennisBall, 1, 0);
    const struct
    {
        const char* name;
        std::function<void(LevelLayout&)> spoil;
    } cases[] = {
        {"handle without a type", [=](LevelLayout& l) { l.items[1].handle = MakeHandle(0, 1, 1); }},
        {"handle of type 43", [=](LevelLayout& l) { l.items[1].handle = MakeHandle(43, 1, 1); }},
        {"item type 43", [](LevelLayout& l) { l.items[1].type = 43; }},
        {"two items in one handle slot", [=](LevelLayout& l) { l.items[1].handle = MakeHandle(2, 7, 0); }},
        {"partner past the last item",
         [](LevelLayout& l) {
             l.items[0].attachmentCount = 1, l.items[0].attachments[0] = {2, 2, 0};
         }},
        {"tied point without a partner",
         [](LevelLayout& l) {
             l.items[0].attachmentCount = 1, l.items[0].attachments[0] = {2, -1, 0};
         }},
        {"three attachments", [](LevelLayout& l) { l.items[0].attachmentCount = 3; }},
        {"ten goal items", [](LevelLayout& l) { l.goal.itemCount = 10; }},
        {"negative item count", [](LevelLayout& l) { l.itemCount = -1; }},
        {"toolbox slot of no type",
         [](LevelLayout& l) {
             l.toolboxSlotCount = 1, l.toolboxSlots[0] = {0, 1};
         }},
        {"toolbox of 65 slots", [](LevelLayout& l) { l.toolboxSlotCount = 65; }},
        {"centre not a number", [](LevelLayout& l) { l.items[1].center.x = std::nanf(""); }},
        {"infinite angle", [](LevelLayout& l) { l.items[0].angle = HUGE_VALF; }},
        {"rope end not a number", [](LevelLayout& l) { l.items[1].ropeEndPos.y = -std::nanf(""); }},
        {"infinite goal height", [](LevelLayout& l) { l.goal.height = -HUGE_VALF; }},
        {"goal width not a number", [](LevelLayout& l) { l.goal.width = std::nanf(""); }},
        {"infinite goal angle", [](LevelLayout& l) { l.goal.angle = HUGE_VALF; }},
        {"link to a handle of type 63",
         [](LevelLayout& l)
         {
             l.items[1].type = ItemType::TrapdoorLever;
             l.items[1].handle = MakeHandle(ItemType::TrapdoorLever, 1, 1);
             l.items[1].itemData = static_cast<int32_t>(MakeHandle(63, 1, 5));
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LevelLayout layout = TwoItems(ball, MakeHandle(ItemType::Book, 1, 1));
        std::strcpy(layout.title, "Spoilt");
        c.spoil(layout);
        const std::unique_ptr<GameState> fresh = std::make_unique<GameState>();
        fresh->goalState.starsCollected = 2;
        EXPECT_FALSE(LevelLayoutUtils::Apply(*fresh, layout));
        EXPECT_EQ(0, fresh->world.physicsObjects.count);
        EXPECT_EQ(0, fresh->world.handleManager.GetCount());
        EXPECT_STRNE("Spoilt", fresh->levelInfo.title);
        EXPECT_EQ(2, fresh->goalState.starsCollected);
    }
}

// A hook, a rope tied to it and a bucket tied to the rope, spoilt one way or another.
TEST_F(LevelLayouts, TiesThatBothPointsDoNotRecordAreRefused)
{
    const Handle hook = MakeHandle(ItemType::Hook, 1, 0);
    const Handle rope = MakeHandle(ItemType::Rope, 1, 1);
    const Handle bucket = MakeHandle(ItemType::Bucket, 1, 2);
    const Handle other = MakeHandle(ItemType::Rope, 1, 3);
    const Handle dart = MakeHandle(ItemType::Dart, 1, 3);
    const auto tie = [](LevelLayout& l, int a, int i, int b, int j, int32_t state = 2)
    {
        l.items[a].attachments[i] = {state, b, j};
        l.items[b].attachments[j] = {state, a, i};
    };
    const struct
    {
        const char* name;
        std::function<void(LevelLayout&)> spoil;
        bool refused;
    } cases[] = {
        {"every tie on both sides", [](LevelLayout&) {}, false},
        {"the rope's end tied, the bucket free", [](LevelLayout& l) { l.items[2].attachments[0] = {}; },
         true},
        {"the bucket tied, the rope's end free", [](LevelLayout& l) { l.items[1].attachments[1] = {}; },
         true},
        {"a second rope tied to the hook's point",
         [=](LevelLayout& l)
         {
             l.items[3] = l.items[1];
             l.items[3].handle = other;
             l.items[3].attachments[0] = {2, 0, 0};
             l.items[3].attachments[1] = {};
             l.itemCount = 4;
         },
         true},
        {"a tie to a point the hook does not have",
         [=](LevelLayout& l) { tie(l, 1, 0, 0, 1), l.items[0].attachments[0] = {}; }, true},
        {"tied on one side, snapped on the other",
         [](LevelLayout& l) { l.items[0].attachments[0].state = 1; }, true},
        {"both ends of the rope on each other",
         [=](LevelLayout& l)
         { tie(l, 1, 0, 1, 1), l.items[0].attachments[0] = l.items[2].attachments[0] = {}; },
         true},
        {"snapped on both sides", [=](LevelLayout& l) { tie(l, 1, 0, 0, 0, 1); }, false},
        {"the bucket tied to a dart, which has no points",
         [=](LevelLayout& l)
         {
             l.items[3].type = ItemType::Dart;
             l.items[3].handle = dart;
             l.itemCount = 4;
             tie(l, 2, 0, 3, 0);
             l.items[1].attachments[1] = {};
         },
         true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LevelLayout layout = TwoItems(hook, rope);
        layout.itemCount = 3;
        layout.items[2].type = ItemType::Bucket;
        layout.items[2].handle = bucket;
        layout.items[1].ropeEndPos = {0.0f, -0.5f};
        for (LevelLayoutItem& item : layout.items)
        {
            item.attachmentCount = 2;
        }
        tie(layout, 1, 0, 0, 0);
        tie(layout, 1, 1, 2, 0);
        c.spoil(layout);
        const std::unique_ptr<GameState> fresh = std::make_unique<GameState>();
        EXPECT_EQ(LevelLayoutUtils::Apply(*fresh, layout), !c.refused);
        EXPECT_EQ(fresh->world.physicsObjects.count, c.refused ? 0 : 3);
    }
}

TEST_F(LevelLayouts, OldGoalPairsAreConvertedWithoutGoingNegative)
{
    const Handle h0 = MakeHandle(2, 1, 0), h1 = MakeHandle(2, 1, 1), h2 = MakeHandle(2, 1, 2);
    const struct
    {
        int32_t version;
        int32_t type;
        int32_t count;
        int32_t expectedCount;
        Handle expectedItems[3];
        Handle expectedSecond[3];
    } cases[] = {
        {4, 7, 3, 2, {h0, h0, h2}, {h1, h2, 0}}, {4, 7, 0, 0, {h0, h1, h2}, {0, 0, 0}},
        {4, 2, 2, 1, {h0, 0, h2}, {h1, 0, 0}},   {4, 2, 0, 0, {h0, h1, h2}, {0, 0, 0}},
        {5, 7, 3, 3, {h0, h1, h2}, {0, 0, 0}},   {4, 3, 3, 3, {h0, h1, h2}, {0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "version " << c.version << " type " << c.type << " count " << c.count);
        LevelLayout layout;
        layout.version = c.version;
        layout.goal.type = c.type;
        layout.goal.itemCount = c.count;
        layout.goal.items[0] = h0;
        layout.goal.items[1] = h1;
        layout.goal.items[2] = h2;
        const std::unique_ptr<GameState> fresh = std::make_unique<GameState>();
        ASSERT_TRUE(LevelLayoutUtils::Apply(*fresh, layout));
        const Goal& goal = fresh->levelInfo.goal;
        EXPECT_EQ(c.expectedCount, goal.itemCount);
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_EQ(c.expectedItems[k], goal.items[k]) << k;
            EXPECT_EQ(c.expectedSecond[k], goal.secondItems[k]) << k;
        }
    }
}

TEST(LevelLayoutEdits, RelatedItemIsTheLinkedHandleOfLinkedTypesOnly)
{
    const Handle truck = MakeHandle(ItemType::Truck, 1, 0);
    const Handle remote = MakeHandle(ItemType::RadioController, 1, 1);
    const Handle book = MakeHandle(ItemType::Book, 1, 2);
    LevelLayout layout = TwoItems(truck, remote);
    layout.items[0].itemData = static_cast<int32_t>(remote);
    layout.itemCount = 3;
    layout.items[2].type = ItemType::Book;
    layout.items[2].handle = book;
    layout.items[2].itemData = 3;
    EXPECT_EQ(remote, LevelLayoutUtils::GetRelatedItem(layout, truck));
    EXPECT_EQ(0u, LevelLayoutUtils::GetRelatedItem(layout, remote));
    EXPECT_EQ(0u, LevelLayoutUtils::GetRelatedItem(layout, book));
    EXPECT_EQ(0u, LevelLayoutUtils::GetRelatedItem(layout, MakeHandle(ItemType::Truck, 2, 9)));
}

TEST(LevelLayoutEdits, StrippingKeepsTheOtherItemsInOrder)
{
    LevelLayout in;
    const ItemType::Enum types[] = {ItemType::Rope, ItemType::Book, ItemType::Rope, ItemType::Hook};
    in.itemCount = 4;
    for (int i = 0; i < 4; ++i)
    {
        in.items[i].type = types[i];
        in.items[i].handle = MakeHandle(types[i], 1, i);
    }
    LevelLayout out;
    LevelLayoutUtils::StripItemsOfType(out, in, ItemType::Rope);
    ASSERT_EQ(2, out.itemCount);
    EXPECT_EQ(in.items[1].handle, out.items[0].handle);
    EXPECT_EQ(in.items[3].handle, out.items[1].handle);

    LevelLayoutItem* found =
        LevelLayoutUtils::StripItemHandle(out, in, in.items[1].handle, in.items[3].handle);
    ASSERT_EQ(3, out.itemCount);
    EXPECT_EQ(&out.items[2], found);
    EXPECT_EQ(in.items[2].handle, out.items[1].handle);
    EXPECT_EQ(nullptr, LevelLayoutUtils::StripItemHandle(out, in, in.items[1].handle, in.items[1].handle));
}

TEST(LevelLayoutEdits, CleanAttachmentsFreesOnlyCountedTiesToTheObject)
{
    LevelLayout layout;
    layout.itemCount = 2;
    layout.items[0].attachmentCount = 1;
    layout.items[0].attachments[0] = {2, 1, 0};
    layout.items[0].attachments[1] = {2, 1, 1};
    layout.items[1].attachmentCount = 2;
    layout.items[1].attachments[0] = {2, 0, 0};
    layout.items[1].attachments[1] = {1, 1, 0};
    LevelLayoutUtils::CleanAttachments(layout, 1);
    EXPECT_EQ(0, layout.items[0].attachments[0].state);
    EXPECT_EQ(-1, layout.items[0].attachments[0].objectIndex);
    EXPECT_EQ(-1, layout.items[0].attachments[0].index);
    EXPECT_EQ(2, layout.items[0].attachments[1].state);
    EXPECT_EQ(2, layout.items[1].attachments[0].state);
    EXPECT_EQ(0, layout.items[1].attachments[1].state);
}

} // namespace
} // namespace zq
