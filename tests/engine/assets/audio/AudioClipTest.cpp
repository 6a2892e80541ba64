/*
 * Checks that a clip hands out the right bytes, whether built from raw memory or from a WAV or MP3
 * asset. The reading position lives in the cursor passed to getData. Raw clips need no Java
 * environment, while the asset tests use a fixture that sets the global environment before a clip
 * opens its file and clears it afterwards.
 */
#include "audio/AudioClip.h"
#include "audio/AudioClipCursor.h"

#include "AudioTestSupport.h"
#include "JniRecords.h"
#include "support/Jvm.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using audiotest::chunk;
using audiotest::errorOf;
using audiotest::formatBody;
using audiotest::riff;

TEST(AudioClip, ReadsRawBytesThroughItsCursor)
{
    const lang::Ptr<audio::AudioClip> clip = audiotest::rawClip("0123456789", audiotest::MONO16);
    audio::AudioClipCursor cursor;
    char buffer[4];
    std::string read;
    // Ten bytes in requests of four give 4, 4 and the remaining 2. The end is then reported as 0,
    // not as an error.
    for (const int expected : {4, 4, 2, 0})
    {
        const int got = clip->getData(buffer, 4, &cursor);
        EXPECT_EQ(expected, got);
        read.append(buffer, static_cast<size_t>(got));
    }
    EXPECT_EQ("0123456789", read);
    EXPECT_EQ(10, cursor.position);
    EXPECT_EQ(0, cursor.part);
    EXPECT_EQ(10, clip->dataSize());
    // One channel of 16 bits makes a block of 2 bytes, and 16000 of those a second make 32000
    // bytes.
    EXPECT_EQ(2, clip->blockAlign());
    EXPECT_EQ(32000, clip->byteRate());
}

TEST(AudioClip, KeepsItsOwnCopyOfRawBytes)
{
    std::string bytes = "abcd";
    const lang::Ptr<audio::AudioClip> clip = audiotest::rawClip(bytes, audiotest::MONO16);
    // If the clip still referred to the caller's string, it would read "xbcd" below.
    bytes[0] = 'x';
    audio::AudioClipCursor cursor;
    char buffer[4];
    ASSERT_EQ(4, clip->getData(buffer, 4, &cursor));
    EXPECT_EQ("abcd", std::string(buffer, 4));
}

// Sound assets come from the host's package, as every asset does.
class AssetClip : public testing::Test
{
protected:
    void SetUp() override
    {
        renderer.reset(new test::Renderer(assets.path(), data.path()));
        s_env = renderer->env();
        s_activityObject = renderer->object();
    }

    void TearDown() override
    {
        // The globals are cleared before the renderer goes, so they never point at what it has
        // destroyed.
        s_env = nullptr;
        s_activityObject = nullptr;
        EXPECT_TRUE(test::Jvm::checkNoException());
        renderer.reset();
    }

    test::TempDir assets;
    test::TempDir data;
    std::unique_ptr<test::Renderer> renderer;
};

TEST_F(AssetClip, ReadsAWavAssetByItsExtension)
{
    assets.write("Sounds/beep.wav", riff(chunk("fmt ", formatBody(1, 1, 16000, 16)) + chunk("data", "beep")));
    const lang::Ptr<audio::AudioClip> clip = new audio::AudioClip(nullptr, lang::String("Sounds/beep.wav"));
    EXPECT_EQ(1, clip->channels());
    // Only the four bytes of the data chunk count as sound, not the headers, so a request for 8
    // gets 4.
    EXPECT_EQ(4, clip->dataSize());
    audio::AudioClipCursor cursor;
    char buffer[8];
    ASSERT_EQ(4, clip->getData(buffer, 8, &cursor));
    EXPECT_EQ("beep", std::string(buffer, 4));
}

TEST_F(AssetClip, ReadsAnMp3AssetByItsExtension)
{
    assets.write("Sounds/tone.mp3", audiotest::fixture("sine_16000_mono.mp3"));
    const lang::Ptr<audio::AudioClip> clip = new audio::AudioClip(nullptr, lang::String("Sounds/tone.mp3"));
    // An MP3 clip gives -1 for its data size, yet knows its sample rate before anything is read
    // from it.
    EXPECT_EQ(-1, clip->dataSize());
    EXPECT_EQ(16000, clip->sampleRate());
}

TEST_F(AssetClip, PassesOnTheErrorsOfStreamAndReader)
{
    // The form type is WAVX instead of WAVE, so the file opens but its reader refuses it.
    assets.write("Sounds/bad.wav", "RIFF0000WAVX");
    assets.write("Sounds/bad.mp3", "no sound here");
    EXPECT_EQ("Failed to open Sounds/none.wav",
              errorOf([] { audio::AudioClip clip(nullptr, lang::String("Sounds/none.wav")); }));
    EXPECT_EQ("Only RIFF/WAVE sounds are currently supported",
              errorOf([] { audio::AudioClip clip(nullptr, lang::String("Sounds/bad.wav")); }));
    EXPECT_EQ("Failed to read MP3 header while reading Sounds/bad.mp3",
              errorOf([] { audio::AudioClip clip(nullptr, lang::String("Sounds/bad.mp3")); }));
}

} // namespace
