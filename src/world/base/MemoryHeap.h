#pragma once

#include <cstdint>

namespace zq
{

// A counter of live allocations, so that the graphics objects' memory can be watched.
struct MemoryHeap
{
    int32_t bytes;
    int32_t allocations;

    void Add(int32_t n);
    void Remove(int32_t n);
};

extern MemoryHeap g_globalHeap;

} // namespace zq
