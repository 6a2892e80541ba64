#include "WavFormat.h"

#include <cstddef>

namespace test
{

namespace
{

unsigned littleEndian(const std::string& bytes, size_t at, size_t count)
{
    unsigned value = 0;
    for (size_t i = 0; i < count; ++i)
    {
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

} // namespace test
