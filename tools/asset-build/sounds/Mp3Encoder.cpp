/*
 * Runs the lame program on a temporary WAV file and returns the MP3 file that it writes. Both the
 * encoding and the identity string draw on the same SETTINGS array, so a changed setting also
 * changes the identity, and with it whatever is keyed by it.
 */
#include "asset-build/sounds/Mp3Encoder.h"

#include "asset-build/BuildError.h"
#include "asset-build/ChildProcess.h"
#include "asset-build/Files.h"
#include "asset-build/TemporaryFolder.h"
#include "asset-build/sounds/WavFile.h"

namespace assetbuild
{

namespace
{

// The rate written into the WAV header; it has to agree with the "--resample 16" below, which lame
// takes in kHz.
const int RATE = 16000;
const char* const SETTINGS[] = {"--quiet", "--noreplaygain", "-m", "m", "-b", "48", "--resample", "16"};

} // namespace

Mp3Encoder::Mp3Encoder(std::string lame) : m_lame(std::move(lame)) {}

std::string Mp3Encoder::encode(const std::string& name, const std::vector<std::int16_t>& samples) const
{
    const TemporaryFolder folder("asset-build");
    const std::string wav = folder.file("sound.wav");
    const std::string mp3 = folder.file("sound.mp3");
    Files::write(wav, WavFile::pcm16(samples, RATE, 1));
    std::vector<std::string> arguments = {m_lame};
    arguments.insert(arguments.end(), std::begin(SETTINGS), std::end(SETTINGS));
    // lame expects the input file before the output file.
    arguments.insert(arguments.end(), {wav, mp3});
    if (!ChildProcess::run(arguments))
    {
        throw BuildError(name + ": lame failed to encode it");
    }
    // The bytes are copied into the result while the temporary folder object still exists.
    return Files::read(mp3);
}

std::string Mp3Encoder::identity() const
{
    const TemporaryFolder folder("asset-build");
    const std::string version = folder.file("version.txt");
    if (!ChildProcess::run({m_lame, "--version"}, version))
    {
        throw BuildError(m_lame + " cannot tell its version");
    }
    std::string identity = Files::read(version);
    for (const char* setting : SETTINGS)
    {
        // Each setting goes on a line of its own, so that neighbouring settings cannot run
        // together into the same text.
        identity += std::string("\n") + setting;
    }
    return identity;
}

} // namespace assetbuild
