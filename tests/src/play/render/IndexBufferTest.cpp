/*
 * Checks that an index buffer keeps its own copy of 16-bit indices, reports their count and
 * highest value, and books its storage in g_indexHeap for as long as it lives. That counter is
 * global, so each test compares it with a snapshot taken before the first buffer is built.
 */
#include "play/render/IndexBuffer.h"

#include "play/render/GraphicsDevice.h"

#include <gtest/gtest.h>

#include <vector>

namespace zq
{
namespace
{

TEST(IndexBuffer, CopiesTheIndicesAndCountsTheirBytesWhileItLives)
{
    const MemoryHeap before = g_indexHeap;
    std::vector<unsigned short> source = {0, 1, 7, 2, 1, 3};
    {
        const IndexBuffer indices(static_cast<int>(source.size()), source.data());
        // Overwriting the source after construction shows whether the buffer merely points at the
        // caller's memory.
        source.assign(source.size(), 9);
        EXPECT_EQ(indices.GetCount(), 6);
        EXPECT_EQ(std::vector<unsigned short>(indices.GetIndices(), indices.GetIndices() + 6),
                  (std::vector<unsigned short>{0, 1, 7, 2, 1, 3}))
            << "a copy, not the caller's array";
        EXPECT_EQ(indices.GetMaxIndex(), 7);
        // Six indices of two bytes each make the 12.
        EXPECT_EQ(g_indexHeap.bytes, before.bytes + 12);
        EXPECT_EQ(g_indexHeap.allocations, before.allocations + 1);
    }
    EXPECT_EQ(g_indexHeap.bytes, before.bytes);
    EXPECT_EQ(g_indexHeap.allocations, before.allocations);
}

TEST(IndexBuffer, NothingToCopyHoldsNoneAndCountsNothing)
{
    const unsigned short some[] = {1, 2, 3};
    struct Case
    {
        int count;
        const unsigned short* indices;
    };
    // A zero count, a negative count and a null array with a positive count all end as the same
    // empty buffer, whose highest index is -1.
    const Case cases[] = {{0, some}, {-2, some}, {3, nullptr}};
    const MemoryHeap before = g_indexHeap;
    for (const Case& c : cases)
    {
        const IndexBuffer indices(c.count, c.indices);
        EXPECT_EQ(indices.GetCount(), 0) << c.count;
        EXPECT_EQ(indices.GetIndices(), nullptr) << c.count;
        EXPECT_EQ(indices.GetMaxIndex(), -1) << c.count;
        EXPECT_EQ(g_indexHeap.allocations, before.allocations) << c.count;
    }
    EXPECT_EQ(g_indexHeap.bytes, before.bytes);
}

} // namespace
} // namespace zq
