/*
 * Covers three memory helpers: a fill pattern that shows how much of a buffer is untouched,
 * running totals of heap use, and aligned blocks.
 */
#include "world/base/MemoryUtils.h"
#include "world/base/AlignedMemory.h"
#include "world/base/MemoryHeap.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace zq
{
namespace
{

TEST(MemoryUtils, DeadBeefPatternIsCountedUntilTheFirstChange)
{
    uint8_t buffer[10];
    MemoryUtils::FillWithDeadBeef(buffer, 10);
    EXPECT_EQ(buffer[0], 0xDE);
    // The four bytes DE AD BE EF repeat, so index 5 holds the second of them and index 7 the
    // fourth.
    EXPECT_EQ(buffer[5], 0xAD);
    EXPECT_EQ(buffer[7], 0xEF);
    EXPECT_EQ(MemoryUtils::CheckAgainstDeadBeef(buffer, 10), 10);
    buffer[6] = 0;
    // Counting stops at the first mismatch, although bytes 7 to 9 still match.
    EXPECT_EQ(MemoryUtils::CheckAgainstDeadBeef(buffer, 10), 6);
    EXPECT_EQ(MemoryUtils::CheckAgainstDeadBeef(buffer, 0), 0);
    buffer[0] = 0;
    EXPECT_EQ(MemoryUtils::CheckAgainstDeadBeef(buffer, 10), 0);
}

TEST(MemoryHeap, CountsBytesAndAllocations)
{
    MemoryHeap heap = {0, 0};
    heap.Add(100);
    heap.Add(20);
    // Remove needs the size that was added: 120 - 100 leaves 20.
    heap.Remove(100);
    EXPECT_EQ(heap.bytes, 20);
    EXPECT_EQ(heap.allocations, 1);
}

TEST(AlignedMemory, BlocksAreAlignedAndFreeable)
{
    for (size_t alignment = 1; alignment <= 128; alignment *= 2)
    {
        void* block = AlignedMalloc(33, alignment);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignment, 0u) << alignment;
        MemoryUtils::MemorySet(block, 0x5A, 33);
        AlignedFree(block);
    }
}

} // namespace
} // namespace zq
