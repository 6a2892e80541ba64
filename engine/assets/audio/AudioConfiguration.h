#pragma once

namespace audio
{

// The format of a PCM sound: interleaved channels (left, right), 8-bit unsigned or 16-bit signed
// little-endian samples. A sample frame holds one sample of every channel.
struct AudioConfiguration
{
    int channels;
    int bitsPerSample;
    int samplesPerSecond;
};

// Throws lang::Exception "Unsupported count of channels while creating {creator}" for other than 1 or 2
// channels, then "Unsupported bits per sample ..." for widths other than 8 and 16, then "Unsupported
// samples per second ..." for a rate outside the twelve the devices take (8000 to 96000 Hz).
void checkAudioConfiguration(const AudioConfiguration& configuration, const char* creator);

} // namespace audio
