#pragma once

#include <cstddef>

namespace zq
{

// The game's memory primitives, and a fill pattern that makes stale memory easy to spot.
class MemoryUtils
{
public:
    static void MemoryMove(void* destination, const void* source, size_t n);
    static void MemoryZero(void* destination, size_t n);
    static void MemorySet(void* destination, int value, size_t n);
    static void MemoryCopy(void* destination, const void* source, size_t n);

    static void FillWithDeadBeef(void* buffer, int n);
    // How many leading bytes still follow the pattern; 0 when the first does not.
    static int CheckAgainstDeadBeef(const void* buffer, int n);
};

} // namespace zq
