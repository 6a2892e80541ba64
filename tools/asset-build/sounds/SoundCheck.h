#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetbuild
{

// Reads a built clip back through the engine's own audio reader, as the game will.
class SoundCheck
{
public:
    struct Decoded
    {
        int sampleRate = 0;
        int channels = 0;
        int bitsPerSample = 0;
        // As 16-bit samples; empty when the clip is not 16 bits wide.
        std::vector<std::int16_t> samples;
    };

    // The clip decoded whole; a file the reader refuses is a BuildError naming name.
    static Decoded decode(const std::string& name, const std::string& mp3);
    // Fails with a BuildError naming name unless the clip decodes to 16000 Hz, 16-bit mono audio of
    // exactly the given number of samples.
    static void verify(const std::string& name, const std::string& mp3, size_t samples);
};

} // namespace assetbuild
