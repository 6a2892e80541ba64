#pragma once

#include <cstddef>

namespace zq
{

// Blocks aligned to a power of two up to 128; the distance to the real block start sits in the byte
// before the returned address. Null when malloc fails.
void* AlignedMalloc(size_t size, size_t alignment);
void AlignedFree(void* pointer);

} // namespace zq
