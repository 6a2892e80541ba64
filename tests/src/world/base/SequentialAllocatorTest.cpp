/*
 * Tests an allocator that hands out consecutive blocks of a byte array by moving an offset
 * forward. Blocks are not freed singly; Reset takes the offset back to the start.
 */
#include "world/base/SequentialAllocator.h"

#include <gtest/gtest.h>

namespace zq
{
namespace
{

class SequentialAllocatorTest : public ::testing::Test
{
protected:
    // The allocator is given the array while it is still empty and sees its later size, so it
    // reads the size through the pointer.
    SequentialAllocatorTest() : allocator(&bytes) { bytes.resize(64); }

    int OffsetOf(const void* block) const
    {
        return static_cast<int>(static_cast<const uint8_t*>(block) - bytes.data());
    }

    lang::Array<uint8_t> bytes;
    SequentialAllocator allocator;
};

TEST_F(SequentialAllocatorTest, PadsEachBlockToItsAlignment)
{
    EXPECT_EQ(OffsetOf(allocator.Allocate(3, 4)), 0);
    // Offset 3 is rounded up to 8, and 8 + 10 gives 18 bytes used, padding included.
    EXPECT_EQ(OffsetOf(allocator.Allocate(10, 8)), 8);
    EXPECT_EQ(allocator.GetBytesUsed(), 18);
    EXPECT_EQ(OffsetOf(allocator.Allocate(4, 1)), 18);
    EXPECT_EQ(allocator.GetBytesUsed(), 22);
    allocator.Reset();
    EXPECT_EQ(OffsetOf(allocator.Allocate(4, 16)), 0);
}

TEST_F(SequentialAllocatorTest, RefusesBlocksBeyondTheArray)
{
    EXPECT_EQ(allocator.GetCapacity(), 64);
    EXPECT_NE(allocator.Allocate(60, 4), nullptr);
    // 60 + 8 exceeds 64. The refusal leaves the offset alone, so a block of 4 still fits exactly.
    EXPECT_EQ(allocator.Allocate(8, 4), nullptr);
    EXPECT_EQ(allocator.GetBytesUsed(), 60);
    EXPECT_NE(allocator.Allocate(4, 4), nullptr);
    EXPECT_EQ(allocator.Allocate(1, 1), nullptr);
}

TEST(SequentialAllocator, WithoutAnArrayGivesNothing)
{
    SequentialAllocator allocator(nullptr);
    EXPECT_FALSE(allocator.HasBuffer());
    EXPECT_EQ(allocator.GetCapacity(), 0);
    EXPECT_EQ(allocator.Allocate(4, 4), nullptr);
}

} // namespace
} // namespace zq
