/*
 * Computes a table-free CRC of a buffer, folds such CRCs over a file's blocks into one 16-bit sum,
 * and masks bytes with a 16-bit value. Nothing is kept between calls.
 */
#include "world/progress/ServerUtils.h"

#include <cstdio>

namespace zq
{

namespace
{

const int FileBlockBytes = 4096;

} // namespace

int16_t ServerUtils::CRC16(const void* data, int length)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    uint16_t crc = 0xFFFF;
    for (int i = 0; i < length; ++i)
    {
        // x folds the outgoing high byte with the input and its own high nibble, which replaces
        // eight bitwise steps.
        uint8_t x = static_cast<uint8_t>(bytes[i] ^ (crc >> 8));
        x = static_cast<uint8_t>(x ^ (x >> 4));
        crc = static_cast<uint16_t>((crc << 8) ^ (x << 12) ^ (x << 5) ^ x);
    }
    return static_cast<int16_t>(crc);
}

int16_t ServerUtils::ComputeFileCRC16(const char* path, unsigned char* buffer)
{
    std::FILE* const file = std::fopen(path, "rb");
    if (!file)
    {
        return 0;
    }
    // An empty file also gives 0. Changing the block size would change the sum of any longer file.
    uint16_t sum = 0;
    size_t count;
    while ((count = std::fread(buffer, 1, FileBlockBytes, file)) > 0)
    {
        sum = static_cast<uint16_t>(sum + static_cast<uint16_t>(CRC16(buffer, static_cast<int>(count))));
    }
    std::fclose(file);
    return static_cast<int16_t>(sum);
}

// A second pass with the same value restores the data.
void ServerUtils::XorData16(void* destination, const void* source, int count, uint16_t value)
{
    auto* const to = static_cast<uint8_t*>(destination);
    const auto* const from = static_cast<const uint8_t*>(source);
    const uint8_t keys[2] = {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)};
    for (int i = 0; i < count; ++i)
    {
        to[i] = static_cast<uint8_t>(from[i] ^ keys[i & 1]);
    }
}

} // namespace zq
