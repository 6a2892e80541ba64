/*
 * Exercises a store that packs item records of different sizes into one buffer, one run per type,
 * with the runs in type order. Inserting or removing a record shifts the bytes behind it, so
 * pointers to records go stale while handles stay valid. The fixture pairs one collection with one
 * handle manager, and both go into each call that changes the records. The tests therefore keep
 * handles and resolve them again after each change.
 */
#include "world/items/GameItemCollectionUtils.h"

#include "world/items/ItemInfos.h"
#include "world/items/links/Rope.h"
#include "world/items/machines/Truck.h"
#include "world/items/objects/Balloon.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zq
{
namespace
{

// The collection and its handle table are large, so they live on the heap.
class GameItemCollectionTest : public ::testing::Test
{
protected:
    GameItemCollectionTest() : items(new GameItemCollection), handles(new HandleManager) {}

    // Hands back the handle instead of the record, since a later insert can move the record. The
    // physics index serves as a mark that shows whether a record's contents moved along with it.
    Handle Add(ItemType::Enum type, int physicsIndex)
    {
        GameItem* record = GameItemCollectionUtils::Insert(*items, *handles, type);
        EXPECT_NE(record, nullptr);
        record->physicsObjectIndex = physicsIndex;
        return record->handle;
    }

    GameItem* Resolve(Handle handle) const { return static_cast<GameItem*>(handles->Get(handle)); }

    // Starts follow from the counts and sizes, with no gaps.
    void ExpectPacked() const
    {
        int offset = 0;
        for (int type = 0; type < ItemType::Count; ++type)
        {
            // A type without records adds zero bytes, so its start equals that of the next type.
            EXPECT_EQ(items->start[type], offset) << type;
            offset += items->count[type] * ItemInfos[type].recordSize;
        }
        EXPECT_EQ(items->total, offset);
    }

    std::unique_ptr<GameItemCollection> items;
    std::unique_ptr<HandleManager> handles;
};

TEST_F(GameItemCollectionTest, NewCollectionIsEmpty)
{
    EXPECT_EQ(items->total, 0);
    ExpectPacked();
    // An empty type still has a start: with no records at all it is the beginning of the buffer,
    // not null.
    EXPECT_EQ(GameItemCollectionUtils::GetStartOfType(*items, ItemType::Truck),
              reinterpret_cast<GameItem*>(items->buffer));
}

TEST_F(GameItemCollectionTest, NewRecordIsACopyOfTheDefaultUnderItsHandle)
{
    const Handle handle = Add(ItemType::Rope, 4);
    EXPECT_EQ(ItemType::FromHandle(handle), ItemType::Rope);
    // The cast relies on the common item head being the first member of each typed record.
    const auto* rope = reinterpret_cast<const Rope*>(Resolve(handle));
    ASSERT_NE(rope, nullptr);
    EXPECT_EQ(rope->head.handle, handle);
    EXPECT_FLOAT_EQ(rope->endOffset.y, -0.6f);
    EXPECT_EQ(rope->maxLengthJoint, nullptr);
}

TEST_F(GameItemCollectionTest, InsertingBetweenTypesMovesLaterRecordsAndKeepsHandles)
{
    const Handle balloon = Add(ItemType::Balloon, 1);
    const Handle truckA = Add(ItemType::Truck, 2);
    const Handle truckB = Add(ItemType::Truck, 3);
    const GameItem* truckBefore = Resolve(truckA);
    // Rope records lie before truck records, so this insert pushes both trucks back by one rope
    // record. From here on truckBefore is stale and serves only for address arithmetic.
    const Handle rope = Add(ItemType::Rope, 4);

    ExpectPacked();
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(Resolve(truckA)),
              reinterpret_cast<const uint8_t*>(truckBefore) + ItemInfos[ItemType::Rope].recordSize);
    const Handle all[] = {balloon, truckA, truckB, rope};
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_NE(Resolve(all[i]), nullptr);
        EXPECT_EQ(Resolve(all[i])->handle, all[i]);
        // The marks were given as 1 to 4 in the order of the array, hence i + 1.
        EXPECT_EQ(Resolve(all[i])->physicsObjectIndex, i + 1);
    }
    const auto* trucks =
        reinterpret_cast<const Truck*>(GameItemCollectionUtils::GetStartOfType(*items, ItemType::Truck));
    EXPECT_EQ(trucks[0].head.handle, truckA);
    EXPECT_EQ(trucks[1].head.handle, truckB);
}

TEST_F(GameItemCollectionTest, RemovingFromTheMiddleKeepsTheOrder)
{
    const Handle a = Add(ItemType::Balloon, 1);
    const Handle b = Add(ItemType::Balloon, 2);
    const Handle c = Add(ItemType::Balloon, 3);
    const Handle rope = Add(ItemType::Rope, 4);
    GameItemCollectionUtils::Remove(*items, *handles, Resolve(b));

    ExpectPacked();
    EXPECT_EQ(Resolve(b), nullptr);
    const auto* balloons =
        reinterpret_cast<const Balloon*>(GameItemCollectionUtils::GetStartOfType(*items, ItemType::Balloon));
    ASSERT_EQ(items->count[ItemType::Balloon], 2);
    EXPECT_EQ(balloons[0].head.handle, a);
    EXPECT_EQ(balloons[1].head.handle, c);
    // The marks 3 and 4 show that whole records were moved, not just their handles.
    EXPECT_EQ(Resolve(c)->physicsObjectIndex, 3);
    EXPECT_EQ(Resolve(rope)->physicsObjectIndex, 4);
}

TEST_F(GameItemCollectionTest, RemovingTheLastOfATypeLeavesAnEmptyRun)
{
    const Handle balloon = Add(ItemType::Balloon, 1);
    const Handle truck = Add(ItemType::Truck, 2);
    GameItemCollectionUtils::Remove(*items, *handles, Resolve(balloon));

    ExpectPacked();
    EXPECT_EQ(items->count[ItemType::Balloon], 0);
    EXPECT_EQ(items->start[ItemType::Balloon], items->start[ItemType::Balloon + 1]);
    // The start of an empty run is the address of whatever record follows, here the truck, so a
    // caller must look at the count before reading a record through it.
    EXPECT_EQ(GameItemCollectionUtils::GetStartOfType(*items, ItemType::Balloon), Resolve(truck));
}

TEST_F(GameItemCollectionTest, InsertWithHandleRevivesAStoredHandle)
{
    const Handle stored = Add(ItemType::Truck, 5);
    GameItemCollectionUtils::Reset(*items, *handles);
    EXPECT_EQ(Resolve(stored), nullptr);
    ExpectPacked();

    // The type is taken from the handle itself. The record starts again from the defaults, so its
    // physics index is -1 and not the 5 set before the reset.
    GameItem* record = GameItemCollectionUtils::InsertWithHandle(*items, *handles, stored);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(Resolve(stored), record);
    EXPECT_EQ(record->handle, stored);
    EXPECT_EQ(record->physicsObjectIndex, -1);
    EXPECT_EQ(items->count[ItemType::Truck], 1);
}

TEST_F(GameItemCollectionTest, TypesWithoutRecordsAreRefused)
{
    EXPECT_EQ(GameItemCollectionUtils::Insert(*items, *handles, ItemType::None), nullptr);
    EXPECT_EQ(GameItemCollectionUtils::InsertWithHandle(*items, *handles, 50u << 26 | 1u << 12), nullptr);
    EXPECT_EQ(GameItemCollectionUtils::InsertWithHandle(*items, *handles, 0), nullptr);
    EXPECT_EQ(items->total, 0);
    // A refused insert must not use up a handle either.
    EXPECT_EQ(handles->GetCount(), 0);
}

TEST_F(GameItemCollectionTest, FullBufferRefusesFurtherRecords)
{
    const int size = ItemInfos[ItemType::RadioController].recordSize;
    // The division rounds down, so the space left after this many records is smaller than one more
    // record.
    const int fitting = GameItemCollection::BufferSize / size;
    std::vector<Handle> added;
    for (int i = 0; i < fitting; ++i)
    {
        GameItem* record = GameItemCollectionUtils::Insert(*items, *handles, ItemType::RadioController);
        ASSERT_NE(record, nullptr) << i;
        added.push_back(record->handle);
    }
    ASSERT_LT(GameItemCollection::BufferSize - items->total, size);
    EXPECT_EQ(GameItemCollectionUtils::Insert(*items, *handles, ItemType::RadioController), nullptr);
    EXPECT_EQ(items->count[ItemType::RadioController], fitting);
    // The refused insert must leave the records already stored, and their handles, as they were.
    for (const Handle handle : added)
    {
        ASSERT_NE(Resolve(handle), nullptr);
        EXPECT_EQ(Resolve(handle)->handle, handle);
    }
}

} // namespace
} // namespace zq
