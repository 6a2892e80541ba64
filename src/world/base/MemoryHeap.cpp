/*
 * Keeps running totals; Remove needs the size given to Add.
 */
#include "world/base/MemoryHeap.h"

namespace zq
{

MemoryHeap g_globalHeap = {0, 0};

void MemoryHeap::Add(int32_t n)
{
    bytes += n;
    allocations += 1;
}

void MemoryHeap::Remove(int32_t n)
{
    bytes -= n;
    allocations -= 1;
}

} // namespace zq
