// tone: writes a sine tone as a 16-bit PCM WAV file, or encodes it to MP3 with lame, for the audio
// tests and benchmarks.
//
//   tone [--lame PATH] OUT RATE CHANNELS SECONDS FREQUENCY
//
// OUT ending in ".mp3" is encoded by the lame program at PATH (run directly, with no shell between)
// from a WAV written beside it, which is removed afterwards. A second channel plays 1.5 times the
// frequency, so the channels can be told apart.

#include "asset-build/BuildError.h"
#include "asset-build/ChildProcess.h"
#include "asset-build/Files.h"
#include "asset-build/sounds/WavFile.h"
#include "common/ToolOptions.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace
{

const char* const USAGE = "usage: tone [--lame PATH] OUT RATE CHANNELS SECONDS FREQUENCY\n";

std::string toneWav(int rate, int channels, double seconds, double frequency)
{
    const std::uint32_t frames = static_cast<std::uint32_t>(rate * seconds);
    std::vector<std::int16_t> samples;
    samples.reserve(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    const double pi = 3.14159265358979323846;
    for (std::uint32_t frame = 0; frame < frames; ++frame)
    {
        for (int channel = 0; channel < channels; ++channel)
        {
            const double hertz = channel == 0 ? frequency : frequency * 1.5;
            const double value = 16000.0 * std::sin(2.0 * pi * hertz * frame / rate);
            samples.push_back(static_cast<std::int16_t>(std::lround(value)));
        }
    }
    return assetbuild::WavFile::pcm16(samples, rate, channels);
}

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool parseNumber(const char* text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == 0 && std::isfinite(value) && value > 0;
}

} // namespace

int main(int argc, char** argv)
{
    tools::ToolOptions line(argc, argv);
    std::string lame;
    // Only a first --lame with a word after it is the option; every other word is an operand.
    if (line.left() >= 2)
    {
        line.take("--lame", lame);
    }
    const std::vector<std::string> arguments = line.rest();
    double rate = 0;
    double channels = 0;
    double seconds = 0;
    double frequency = 0;
    if (arguments.size() != 5 || !parseNumber(arguments[1].c_str(), rate) ||
        !parseNumber(arguments[2].c_str(), channels) || !parseNumber(arguments[3].c_str(), seconds) ||
        !parseNumber(arguments[4].c_str(), frequency) || (channels != 1 && channels != 2) || rate > 192000 ||
        seconds > 600)
    {
        std::cerr << USAGE;
        return 2;
    }
    const std::string& out = arguments[0];
    const bool mp3 = endsWith(out, ".mp3");
    if (mp3 && lame.empty())
    {
        std::cerr << "tone: an MP3 needs --lame PATH\n";
        return 2;
    }
    const std::string wavPath = mp3 ? out + ".wav" : out;
    try
    {
        assetbuild::Files::write(
            wavPath, toneWav(static_cast<int>(rate), static_cast<int>(channels), seconds, frequency));
        if (!mp3)
        {
            return 0;
        }
        const bool encoded = assetbuild::ChildProcess::run({lame, "--quiet", wavPath, out});
        std::remove(wavPath.c_str());
        if (!encoded)
        {
            std::cerr << "tone: lame failed on " << wavPath << "\n";
            return 1;
        }
    }
    catch (const assetbuild::BuildError& error)
    {
        if (mp3)
        {
            std::remove(wavPath.c_str());
        }
        std::cerr << "tone: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
