/*
 * Passes the basic operations on to the C library, and writes and checks a repeating four-byte
 * pattern.
 */
#include "world/base/MemoryUtils.h"

#include <cstdint>
#include <cstring>

namespace zq
{

namespace
{

const uint8_t deadBeef[4] = {0xDE, 0xAD, 0xBE, 0xEF};

} // namespace

void MemoryUtils::MemoryMove(void* destination, const void* source, size_t n)
{
    // The two ranges may overlap here, unlike in MemoryCopy.
    std::memmove(destination, source, n);
}

void MemoryUtils::MemoryZero(void* destination, size_t n)
{
    std::memset(destination, 0, n);
}

void MemoryUtils::MemorySet(void* destination, int value, size_t n)
{
    std::memset(destination, value, n);
}

void MemoryUtils::MemoryCopy(void* destination, const void* source, size_t n)
{
    std::memcpy(destination, source, n);
}

void MemoryUtils::FillWithDeadBeef(void* buffer, int n)
{
    auto* bytes = static_cast<uint8_t*>(buffer);
    for (int i = 0; i < n; ++i)
    {
        // The pattern counts from the buffer's start, so a check must begin there or a multiple of
        // four bytes later.
        bytes[i] = deadBeef[i % 4];
    }
}

int MemoryUtils::CheckAgainstDeadBeef(const void* buffer, int n)
{
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    int matching = 0;
    // A result equal to n means that the whole range is untouched.
    while (matching < n && bytes[matching] == deadBeef[matching % 4])
    {
        ++matching;
    }
    return matching;
}

} // namespace zq
