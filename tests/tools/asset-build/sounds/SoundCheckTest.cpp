/*
 * Encodes short tones with lame and decodes them again to check that length and format survive,
 * then checks the errors for bad clips and for an encoder that fails or cannot start. The last
 * test covers the WAV header and its sample bytes.
 */
#include "asset-build/sounds/SoundCheck.h"

#include "../BuildErrorMessage.h"
#include "asset-build/sounds/Mp3Encoder.h"
#include "asset-build/sounds/WavFile.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using assetbuild::Mp3Encoder;
using assetbuild::SoundCheck;
using assetbuildtest::buildErrorOf;

// A 440 Hz sine at 16000 samples a second; its peak of 9000 stays well inside 16 bits.
std::vector<std::int16_t> tone(size_t count)
{
    std::vector<std::int16_t> samples(count);
    for (size_t i = 0; i < count; ++i)
    {
        samples[i] =
            static_cast<std::int16_t>(std::lround(9000 * std::sin(2 * 3.14159265358979 * 440 * i / 16000.0)));
    }
    return samples;
}

TEST(SoundCheck, EncodedClipReadsBackWithEverySampleThroughTheAudioReader)
{
    const Mp3Encoder encoder(LU4M_LAME);
    // At this rate an MP3 frame holds 576 samples, and none of these counts is a multiple of it:
    // 1151 is one short of two frames. The padding must therefore be dropped for the counts to
    // agree.
    for (const size_t count : {size_t{1}, size_t{1151}, size_t{12345}})
    {
        const std::string mp3 = encoder.encode("tone", tone(count));
        EXPECT_EQ(mp3.substr(0, 3) == "ID3", false) << "no tag that could vary";
        SoundCheck::verify("tone", mp3, count);
        const SoundCheck::Decoded decoded = SoundCheck::decode("tone", mp3);
        EXPECT_EQ(decoded.sampleRate, 16000);
        EXPECT_EQ(decoded.channels, 1);
        EXPECT_EQ(decoded.bitsPerSample, 16);
        EXPECT_EQ(decoded.samples.size(), count);
    }
    // The same samples must give the same bytes on each run.
    EXPECT_EQ(encoder.encode("tone", tone(4000)), encoder.encode("tone", tone(4000)));
}

TEST(SoundCheck, RefusesAClipOfAnotherLengthFormatOrNoneAtAll)
{
    const std::string mp3 = Mp3Encoder(LU4M_LAME).encode("tone", tone(5000));
    EXPECT_EQ(buildErrorOf([&] { SoundCheck::verify("tone", mp3, 5001); }),
              "tone: decodes to 5000 samples, not the 5001 encoded");
    EXPECT_EQ(
        buildErrorOf([&] { SoundCheck::verify("noise", std::string(3000, 'x'), 5000); }),
        "noise: the audio reader refuses it: Failed to read MP3 header while reading ByteArrayInputStream");
}

TEST(SoundCheck, EncoderThatFailsIsNamed)
{
    // This program starts but reports failure, so the message names the clip; one that cannot
    // start is named itself.
    EXPECT_EQ(buildErrorOf([] { Mp3Encoder("/bin/false").encode("Pop.sound", tone(100)); }),
              "Pop.sound: lame failed to encode it");
    EXPECT_EQ(buildErrorOf([] { Mp3Encoder("/nonexistent/lame").encode("Pop.sound", tone(100)); }),
              "cannot run /nonexistent/lame: No such file or directory");
}

TEST(WavFile, WritesA16BitPcmHeaderBeforeTheSamples)
{
    const std::string wav = assetbuild::WavFile::pcm16({1, -2}, 16000, 1);
    // 44 bytes of header and two samples of two bytes.
    ASSERT_EQ(wav.size(), 48u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(wav.substr(36, 4), "data");
    // Samples are little-endian, so -2 is FE FF. The explicit length keeps the zero byte from
    // ending the string.
    EXPECT_EQ(wav.substr(44), std::string("\x01\x00\xFE\xFF", 4));
}

} // namespace
