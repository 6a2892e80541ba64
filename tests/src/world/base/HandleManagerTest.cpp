/*
 * Tests a fixed table that hands out integer handles for pointers. A handle holds the slot in its
 * low 12 bits, a serial in the next 14 and a type above them. Free slots form a linked list that
 * Add takes from, Remove pushes onto and Set can unlink from anywhere. Each reuse of a slot
 * changes its serial, which is how an old handle is told from the current one.
 */
#include "world/base/HandleManager.h"
#include "world/base/HandleManagerUtils.h"

#include <gtest/gtest.h>

#include <memory>

namespace zq
{
namespace
{

class HandleManagerTest : public ::testing::Test
{
protected:
    HandleManagerTest() : handles(new HandleManager) {}

    std::unique_ptr<HandleManager> handles;
    int a = 0;
    int b = 0;
};

TEST_F(HandleManagerTest, FreshTableIssuesSlotZeroWithSerialTwo)
{
    // Type 5 << 26 is 0x14000000 and serial 2 << 12 is 0x2000; slot 0 adds nothing.
    EXPECT_EQ(handles->Add(&a, 5), 0x14002000u);
    EXPECT_EQ(handles->Get(0x14002000u), &a);
    EXPECT_EQ(handles->GetCount(), 1);
}

TEST_F(HandleManagerTest, StaleHandleGivesNull)
{
    const Handle first = handles->Add(&a, 5);
    handles->Remove(first);
    const Handle second = handles->Add(&b, 5);
    // Slot 0 is used again with serial 3, so the first handle, with serial 2, no longer matches.
    EXPECT_EQ(second, 0x14003000u);
    EXPECT_EQ(handles->Get(first), nullptr);
    void* out = &a;
    EXPECT_FALSE(handles->Get(first, out));
    // A failed lookup leaves the output pointer as it was, so callers must test the result.
    EXPECT_EQ(out, &a);
    EXPECT_TRUE(handles->Get(second, out));
    EXPECT_EQ(out, &b);
}

TEST_F(HandleManagerTest, TypeBitsAreNotCompared)
{
    const Handle handle = handles->Add(&a, 5);
    // The mask keeps the slot and serial bits and puts type 9 in place of type 5.
    EXPECT_EQ(handles->Get((handle & 0x03FFFFFFu) | 9u << 26), &a);
}

TEST_F(HandleManagerTest, NullHandleResolvesToNothing)
{
    EXPECT_EQ(handles->Get(0), nullptr);
}

TEST_F(HandleManagerTest, FreedSlotsAreReusedLastFreedFirst)
{
    const Handle h0 = handles->Add(&a, 1);
    const Handle h1 = handles->Add(&a, 1);
    handles->Add(&a, 1);
    handles->Remove(h0);
    handles->Remove(h1);
    // The free list now runs 1, 0, 3: each Remove puts its slot at the head, ahead of the slots
    // not yet used.
    EXPECT_EQ(handles->Add(&b, 1) & 0xFFFu, 1u);
    EXPECT_EQ(handles->Add(&b, 1) & 0xFFFu, 0u);
    EXPECT_EQ(handles->Add(&b, 1) & 0xFFFu, 3u);
}

TEST_F(HandleManagerTest, SetUnlinksItsSlotFromTheFreeList)
{
    // Slot 7, serial 40, type 9. The slot sits in the middle of the free list, so slot 6 has to be
    // linked on to 8; otherwise a later Add would give slot 7 away while it is live.
    const Handle stored = 7u | 40u << 12 | 9u << 26;
    handles->Set(stored, &a);
    EXPECT_EQ(handles->Get(stored), &a);
    EXPECT_EQ(handles->entries[6].GetNextFreeIndex(), 8u);
    EXPECT_EQ(handles->GetEntryIndexPointingTo(8), 6);
    EXPECT_EQ(handles->GetEntryIndexPointingTo(7), -1);
    for (uint32_t expected : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 8u})
    {
        EXPECT_EQ(handles->Add(&b, 1) & 0xFFFu, expected);
    }
    EXPECT_EQ(handles->GetCount(), 9);
}

TEST_F(HandleManagerTest, SetOfTheFreeHeadAndOfALiveSlot)
{
    // Slot 0 heads the list and has no predecessor to relink, so the head itself moves on to 1.
    const Handle stored = 0u | 5u << 12;
    handles->Set(stored, &a);
    EXPECT_EQ(handles->freeHead, 1);
    // A handle stored twice only re-points its slot.
    handles->Set(stored, &b);
    EXPECT_EQ(handles->Get(stored), &b);
    EXPECT_EQ(handles->GetCount(), 1);
    EXPECT_EQ(handles->Add(&a, 1) & 0xFFFu, 1u);
}

TEST_F(HandleManagerTest, RemovingTwiceOrThroughAStaleHandleFreesNothing)
{
    const Handle first = handles->Add(&a, 1);
    handles->Remove(first);
    // Were the slot pushed onto the free list twice, two later calls of Add would share it.
    handles->Remove(first);
    const Handle second = handles->Add(&b, 1);
    handles->Remove(first);
    EXPECT_EQ(handles->Get(second), &b);
    EXPECT_EQ(handles->GetCount(), 1);
    EXPECT_NE(handles->Add(&a, 1) & 0xFFFu, second & 0xFFFu);
}

TEST_F(HandleManagerTest, SerialWrapsAfterSixteenThousandReuses)
{
    const Handle first = handles->Add(&a, 1);
    Handle handle = first;
    // The serial has 14 bits, so 2^14 = 16384 reuses of one slot bring it back to its first value,
    // and a handle that old resolves again.
    for (int i = 0; i < 16384; ++i)
    {
        handles->Remove(handle);
        handle = handles->Add(&b, 1);
    }
    EXPECT_EQ(handle, first);
    EXPECT_EQ(handles->Get(first), &b);
}

TEST_F(HandleManagerTest, FullTableIssuesTheNullHandle)
{
    for (int i = 0; i < HandleManager::MaxEntries; ++i)
    {
        ASSERT_NE(handles->Add(&a, 1), 0u);
    }
    EXPECT_EQ(handles->Add(&b, 1), 0u);
    EXPECT_EQ(handles->GetCount(), HandleManager::MaxEntries);
}

TEST_F(HandleManagerTest, PointerChecksSeeOnlyLiveEntries)
{
    handles->Add(&a, 1);
    const Handle removed = handles->Add(&b, 1);
    handles->Remove(removed);
    EXPECT_TRUE(HandleManagerUtils::AreAllPointersValid(*handles));
    EXPECT_FALSE(HandleManagerUtils::AreAllPointersInvalid(*handles));
    HandleManagerUtils::InvalidateAllPointers(*handles);
    EXPECT_TRUE(HandleManagerUtils::AreAllPointersInvalid(*handles));
    EXPECT_FALSE(HandleManagerUtils::AreAllPointersValid(*handles));
    // The removed slot keeps its old pointer and is passed over, so a pointer in the table does
    // not show that its entry is live.
    EXPECT_EQ(handles->entries[1].pointer, &b);
}

} // namespace
} // namespace zq
