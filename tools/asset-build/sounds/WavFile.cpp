/*
 * Builds a whole WAV file in memory: a 44-byte header whose sizes are worked out from the sample
 * count, then the samples, with every number written low byte first.
 */
#include "asset-build/sounds/WavFile.h"

namespace assetbuild
{

namespace
{

// Writes the lowest bytes of value whatever the machine's own byte order: 16000 in two bytes is 80
// 3E in hexadecimal.
void putLittleEndian(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
    {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

} // namespace

std::string WavFile::pcm16(const std::vector<std::int16_t>& samples, int rate, int channels)
{
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size()) * 2;
    std::string wav = "RIFF";
    // Counts what follows this field: 36 more header bytes and the samples.
    putLittleEndian(wav, 36 + dataBytes, 4);
    wav += "WAVEfmt ";
    putLittleEndian(wav, 16, 4);
    putLittleEndian(wav, 1, 2);
    putLittleEndian(wav, static_cast<std::uint32_t>(channels), 2);
    putLittleEndian(wav, static_cast<std::uint32_t>(rate), 4);
    putLittleEndian(wav, static_cast<std::uint32_t>(rate * channels * 2), 4);
    putLittleEndian(wav, static_cast<std::uint32_t>(channels * 2), 2);
    putLittleEndian(wav, 16, 2);
    wav += "data";
    putLittleEndian(wav, dataBytes, 4);
    wav.reserve(wav.size() + dataBytes);
    for (const std::int16_t sample : samples)
    {
        // The cast keeps the bit pattern of negative samples, so -2 is written as FE FF.
        putLittleEndian(wav, static_cast<std::uint16_t>(sample), 2);
    }
    return wav;
}

} // namespace assetbuild
