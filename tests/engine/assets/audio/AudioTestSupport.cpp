/*
 * Builds and takes apart the byte strings the audio tests work on. The WAV helpers nest:
 * formatBody gives a body, chunk puts an id and size before it, and riff wraps the joined chunks,
 * with littleEndian writing the numbers for all three. samples16 and samplesOf are inverses for
 * 16-bit values.
 */
#include "AudioTestSupport.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace audiotest
{

std::string littleEndian(std::uint32_t value, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i)
    {
        // The lowest byte goes first: 64000 is 0xFA00 and becomes 00 FA 00 00. More than 4 bytes
        // would shift a 32-bit value too far.
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    return out;
}

std::string samples16(const std::vector<int>& samples)
{
    std::string out;
    for (const int sample : samples)
    {
        out += littleEndian(static_cast<std::uint16_t>(static_cast<std::int16_t>(sample)), 2);
    }
    return out;
}

std::vector<int> samplesOf(const std::string& bytes)
{
    std::vector<int> samples;
    // An odd last byte is dropped. Testing at + 1 also keeps an empty string from wrapping around,
    // as size() - 1 would.
    for (size_t at = 0; at + 1 < bytes.size(); at += 2)
    {
        samples.push_back(static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                                    static_cast<std::uint8_t>(bytes[at + 1]) << 8));
    }
    return samples;
}

std::string chunk(const std::string& id, const std::string& body)
{
    // The size counts the body alone, and no pad byte follows an odd body; callers add it
    // themselves.
    return id + littleEndian(static_cast<std::uint32_t>(body.size()), 4) + body;
}

std::string formatBody(int tag, int channels, int rate, int bits, int length)
{
    const int blockAlign = channels * bits / 8;
    std::string body = littleEndian(tag, 2) + littleEndian(channels, 2) + littleEndian(rate, 4) +
                       littleEndian(rate * blockAlign, 4) + littleEndian(blockAlign, 2) +
                       littleEndian(bits, 2);
    // Lengths below 16 cut fields off the end, which gives the tests their short format chunk.
    body.resize(static_cast<size_t>(length), '\0');
    return body;
}

std::string riff(const std::string& chunks)
{
    return "RIFF" + littleEndian(static_cast<std::uint32_t>(4 + chunks.size()), 4) + "WAVE" + chunks;
}

lang::Ptr<audio::AudioClip> rawClip(const std::string& bytes, const audio::AudioConfiguration& configuration)
{
    return new audio::AudioClip(nullptr, bytes.data(), static_cast<int>(bytes.size()), configuration);
}

std::string fixture(const std::string& name)
{
    const std::string path = std::string(LU4M_AUDIO_FIXTURES_DIR) + "/" + name;
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        throw std::runtime_error("missing audio fixture " + path);
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace audiotest
