#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetbuild
{

// 16-bit PCM RIFF/WAVE files, the form in which the asset tools hand sound to the MP3 encoder.
class WavFile
{
public:
    // Interleaved samples of the given channel count.
    static std::string pcm16(const std::vector<std::int16_t>& samples, int rate, int channels);
};

} // namespace assetbuild
