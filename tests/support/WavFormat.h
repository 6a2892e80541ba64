#pragma once

#include <string>

namespace test
{

// The sound format a RIFF/WAVE recording's header names, for checking what a tool recorded.
struct WavFormat
{
    bool riff = false;
    unsigned channels = 0;
    unsigned samplesPerSecond = 0;
    unsigned bitsPerSample = 0;

    // The fields of the 44-byte header at the start of the bytes; all zero and riff false when the bytes
    // are too short for one.
    static WavFormat of(const std::string& bytes);
    // The loudest sample of a 16-bit recording, as a magnitude; 0 for one without samples.
    static int peak(const std::string& bytes);
};

} // namespace test
