/*
 * Reads fields at the fixed offsets of a plain 44-byte RIFF/WAVE header and scans the 16-bit
 * samples after it.
 */
#include "WavFormat.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace test
{

namespace
{

unsigned littleEndian(const std::string& bytes, size_t at, size_t count)
{
    unsigned value = 0;
    for (size_t i = 0; i < count; ++i)
    {
        // Without the unsigned char step, a byte such as 0x80 could be sign-extended into the
        // higher bits. The bytes 44 AC 00 00 give 44100.
        value |= static_cast<unsigned>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return value;
}

} // namespace

WavFormat WavFormat::of(const std::string& bytes)
{
    WavFormat format;
    if (bytes.size() < 44)
    {
        return format;
    }
    format.riff = bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0;
    format.channels = littleEndian(bytes, 22, 2);
    format.samplesPerSecond = littleEndian(bytes, 24, 4);
    format.bitsPerSample = littleEndian(bytes, 34, 2);
    return format;
}

int WavFormat::peak(const std::string& bytes)
{
    int loudest = 0;
    // An odd last byte is left out.
    for (size_t i = 44; i + 1 < bytes.size(); i += 2)
    {
        // The cast restores the sign, so 0xFFFF counts as -1; the magnitude of -32768 still fits
        // an int.
        const int sample = static_cast<int16_t>(littleEndian(bytes, i, 2));
        loudest = std::max(loudest, std::abs(sample));
    }
    return loudest;
}

} // namespace test
