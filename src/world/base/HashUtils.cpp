/*
 * Mixes the text into one word four bytes at a time, then the one to three bytes left over, and
 * ends with shifts that spread the last bytes over the whole word.
 */
#include "world/base/HashUtils.h"

#include <cstring>

namespace zq
{

namespace
{

uint32_t Half(const uint8_t* bytes)
{
    // Puts the low byte first whatever the machine's byte order, and needs no alignment: "ab"
    // gives 0x6261.
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8;
}

} // namespace

uint32_t HashUtils::HashString(const char* text)
{
    // Unsigned, so that bytes from 0x80 up are not sign-extended into the hash.
    const auto* bytes = reinterpret_cast<const uint8_t*>(text);
    const size_t length = std::strlen(text);
    uint32_t h = static_cast<uint32_t>(length);
    size_t i = 0;
    for (; i + 4 <= length; i += 4)
    {
        h += Half(bytes + i);
        const uint32_t t = (Half(bytes + i + 2) << 11) ^ h;
        h = (h << 16) ^ t;
        h += h >> 11;
    }
    switch (length - i)
    {
    case 3:
        h += Half(bytes + i);
        h ^= h << 16;
        h ^= static_cast<uint32_t>(bytes[i + 2]) << 18;
        h += h >> 11;
        break;
    case 2:
        h += Half(bytes + i);
        h ^= h << 11;
        h += h >> 17;
        break;
    case 1:
        h += bytes[i];
        h ^= h << 10;
        h += h >> 1;
        break;
    default:
        break;
    }
    h ^= h << 3;
    h += h >> 5;
    h ^= h << 4;
    h += h >> 17;
    h ^= h << 25;
    h += h >> 6;
    return h;
}

} // namespace zq
