#pragma once

#include "audio/AudioClip.h"
#include "audio/AudioConfiguration.h"
#include "lang/Ptr.h"
#include "lang/Throwable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace audiotest
{

// Byte strings of sound: 16-bit little-endian samples, and the parts of a RIFF/WAVE file.
std::string samples16(const std::vector<int>& samples);
std::vector<int> samplesOf(const std::string& bytes);
std::string littleEndian(std::uint32_t value, int bytes);
std::string chunk(const std::string& id, const std::string& body);
// A "fmt " body of the given length: the 16 bytes of fields, then zeros.
std::string formatBody(int tag, int channels, int rate, int bits, int length = 16);
// "RIFF", the size, "WAVE", then the chunks.
std::string riff(const std::string& chunks);

// A clip over a private copy of raw PCM.
lang::Ptr<audio::AudioClip> rawClip(const std::string& bytes, const audio::AudioConfiguration& configuration);

// An MP3 that the build encoded with lame from a generated tone.
std::string fixture(const std::string& name);

// The formatted message of the lang::Throwable that work throws, or "no error".
template <class Work> std::string errorOf(Work work)
{
    try
    {
        work();
    }
    catch (const lang::Throwable& error)
    {
        return error.getMessage().format().c_str();
    }
    return "no error";
}

const audio::AudioConfiguration MONO16 = {1, 16, 16000};
const audio::AudioConfiguration STEREO16 = {2, 16, 16000};

} // namespace audiotest
