/*
 * Works through the data byte by byte, with a table that holds the effect of eight single-bit
 * steps for each byte value.
 */
#include "world/base/Crc32.h"

namespace zq
{

namespace
{

struct CrcTable
{
    uint32_t entries[256];

    CrcTable() : entries()
    {
        for (uint32_t i = 0; i < 256; ++i)
        {
            uint32_t c = i;
            for (int bit = 0; bit < 8; ++bit)
            {
                // Entry 128 shifts down to 1 in seven rounds, and the eighth makes it 0xEDB88320.
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            entries[i] = c;
        }
    }
};

const CrcTable table;

} // namespace

uint32_t crc32(const void* data, int length)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    // From 0, leading zero bytes change nothing.
    uint32_t c = 0;
    for (int i = 0; i < length; ++i)
    {
        c = table.entries[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    }
    return c;
}

} // namespace zq
