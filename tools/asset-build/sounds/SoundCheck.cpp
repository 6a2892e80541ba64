/*
 * Decodes a finished MP3 through the engine's audio reader and compares the result with what was
 * encoded. decode gathers the format and all the samples, turning the reader's exceptions into
 * BuildErrors, and verify tests the format before the sample count.
 */
#include "asset-build/sounds/SoundCheck.h"

#include "asset-build/BuildError.h"
#include "audio/AudioReader.h"
#include "io/ByteArrayInputStream.h"
#include "lang/Ptr.h"
#include "lang/Throwable.h"

namespace assetbuild
{

SoundCheck::Decoded SoundCheck::decode(const std::string& name, const std::string& mp3)
{
    Decoded decoded;
    try
    {
        const lang::Ptr<io::ByteArrayInputStream> stream =
            new io::ByteArrayInputStream(mp3.data(), static_cast<int>(mp3.size()));
        audio::AudioReader reader(stream.ptr(), io::FILEFORMAT_MP3);
        decoded.sampleRate = reader.sampleRate();
        decoded.channels = reader.channels();
        decoded.bitsPerSample = reader.bitsPerSample();
        std::string pcm;
        char buffer[8192];
        // The second argument is the offset to read from, which is the number of bytes gathered so
        // far. A result of 0 or less ends the loop.
        for (int got; (got = reader.readData(buffer, static_cast<int>(pcm.size()), sizeof buffer)) > 0;)
        {
            pcm.append(buffer, static_cast<size_t>(got));
        }
        if (decoded.bitsPerSample == 16)
        {
            decoded.samples.resize(pcm.size() / 2);
            for (size_t i = 0; i < decoded.samples.size(); ++i)
            {
                // Samples are joined low byte first. The casts to unsigned char stop a byte of
                // 0x80 or more from being sign-extended over the other half: the bytes 0x34 0x12
                // give 0x1234, and 0xFF 0xFF gives -1.
                const unsigned low = static_cast<unsigned char>(pcm[2 * i]);
                const unsigned high = static_cast<unsigned char>(pcm[2 * i + 1]);
                decoded.samples[i] = static_cast<std::int16_t>(low | high << 8);
            }
        }
    }
    catch (const lang::Throwable& error)
    {
        throw BuildError(name + ": the audio reader refuses it: " + error.getMessage().format().c_str());
    }
    return decoded;
}

void SoundCheck::verify(const std::string& name, const std::string& mp3, size_t samples)
{
    const Decoded decoded = decode(name, mp3);
    // Comes before the count because decode leaves the samples empty for other widths, which would
    // otherwise be reported as a clip of 0 samples.
    if (decoded.sampleRate != 16000 || decoded.channels != 1 || decoded.bitsPerSample != 16)
    {
        throw BuildError(name + ": decodes to " + std::to_string(decoded.sampleRate) + " Hz, " +
                         std::to_string(decoded.bitsPerSample) + " bits, " +
                         std::to_string(decoded.channels) + " channels, not 16000 Hz, 16 bits, mono");
    }
    if (decoded.samples.size() != samples)
    {
        throw BuildError(name + ": decodes to " + std::to_string(decoded.samples.size()) +
                         " samples, not the " + std::to_string(samples) + " encoded");
    }
}

} // namespace assetbuild
