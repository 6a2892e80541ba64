#pragma once

#include <cstdint>

namespace zq
{

// 32-bit hashes of texts.
class HashUtils
{
public:
    // SuperFastHash over the bytes of the zero-terminated text, seeded with its length.
    static uint32_t HashString(const char* text);
};

} // namespace zq
