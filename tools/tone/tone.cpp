// tone: writes a sine tone as a 16-bit PCM WAV file, or encodes it to MP3 with lame, for the audio
// tests and benchmarks.
//
//   tone [--lame PATH] OUT RATE CHANNELS SECONDS FREQUENCY
//
// OUT ending in ".mp3" is encoded by the lame program at PATH (run directly, with no shell between)
// from a WAV written beside it, which is removed afterwards. A second channel plays 1.5 times the
// frequency, so the channels can be told apart.

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace
{

const char* const USAGE = "usage: tone [--lame PATH] OUT RATE CHANNELS SECONDS FREQUENCY\n";

void putLittleEndian(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
    {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

std::string toneWav(int rate, int channels, double seconds, double frequency)
{
    const std::uint32_t frames = static_cast<std::uint32_t>(rate * seconds);
    const std::uint32_t dataBytes = frames * static_cast<std::uint32_t>(channels) * 2;
    std::string wav = "RIFF";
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
    const double pi = 3.14159265358979323846;
    for (std::uint32_t frame = 0; frame < frames; ++frame)
    {
        for (int channel = 0; channel < channels; ++channel)
        {
            const double hertz = channel == 0 ? frequency : frequency * 1.5;
            const double value = 16000.0 * std::sin(2.0 * pi * hertz * frame / rate);
            putLittleEndian(wav, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(value))),
                            2);
        }
    }
    return wav;
}

bool writeFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.close();
    return static_cast<bool>(out);
}

// Runs lame with an argument vector; true when it ended successfully.
bool encode(const std::string& lame, const std::string& wav, const std::string& mp3)
{
    std::vector<std::string> arguments = {lame, "--quiet", wav, mp3};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
    {
        argv.push_back(&argument[0]);
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    const int failed = posix_spawn(&child, lame.c_str(), nullptr, nullptr, argv.data(), environ);
    if (failed != 0)
    {
        std::cerr << "tone: cannot run " << lame << ": " << std::strerror(failed) << "\n";
        return false;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
    {
        if (errno != EINTR)
        {
            return false;
        }
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string lame;
    if (arguments.size() >= 2 && arguments[0] == "--lame")
    {
        lame = arguments[1];
        arguments.erase(arguments.begin(), arguments.begin() + 2);
    }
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
    if (!writeFile(wavPath, toneWav(static_cast<int>(rate), static_cast<int>(channels), seconds, frequency)))
    {
        std::cerr << "tone: cannot write " << wavPath << "\n";
        return 1;
    }
    if (!mp3)
    {
        return 0;
    }
    const bool encoded = encode(lame, wavPath, out);
    std::remove(wavPath.c_str());
    if (!encoded)
    {
        std::cerr << "tone: lame failed on " << wavPath << "\n";
        return 1;
    }
    return 0;
}
