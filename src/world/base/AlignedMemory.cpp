#include "world/base/AlignedMemory.h"

#include <cstdint>
#include <cstdlib>

namespace zq
{

void* AlignedMalloc(size_t size, size_t alignment)
{
    auto* block = static_cast<uint8_t*>(std::malloc(size + alignment));
    if (block == nullptr)
    {
        return nullptr;
    }
    const uintptr_t start = reinterpret_cast<uintptr_t>(block);
    // Always at least one byte further, so that the distance has a byte to live in.
    const uintptr_t aligned = (start + alignment) & ~static_cast<uintptr_t>(alignment - 1);
    uint8_t* result = block + (aligned - start);
    result[-1] = static_cast<uint8_t>(aligned - start);
    return result;
}

void AlignedFree(void* pointer)
{
    if (pointer == nullptr)
    {
        return;
    }
    auto* bytes = static_cast<uint8_t*>(pointer);
    std::free(bytes - bytes[-1]);
}

} // namespace zq
