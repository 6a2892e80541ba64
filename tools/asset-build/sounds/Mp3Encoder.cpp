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

const int RATE = 16000;

} // namespace

Mp3Encoder::Mp3Encoder(std::string lame) : m_lame(std::move(lame)) {}

std::string Mp3Encoder::encode(const std::string& name, const std::vector<std::int16_t>& samples) const
{
    const TemporaryFolder folder("asset-build");
    const std::string wav = folder.file("sound.wav");
    const std::string mp3 = folder.file("sound.mp3");
    Files::write(wav, WavFile::pcm16(samples, RATE, 1));
    if (!ChildProcess::run(
            {m_lame, "--quiet", "--noreplaygain", "-m", "m", "-b", "48", "--resample", "16", wav, mp3}))
    {
        throw BuildError(name + ": lame failed to encode it");
    }
    return Files::read(mp3);
}

} // namespace assetbuild
