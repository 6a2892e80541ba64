/*
 * Tests audio::CompositeAudioClip, which plays several clips as one. Parts are made by rawClip and
 * gathered by partsOf, then read either directly through an AudioClipCursor, which holds the
 * position between calls, or through an AudioMixer. The other tests cover what the whole reports
 * about itself: its format, its size and its refusal to be empty.
 */
#include "audio/CompositeAudioClip.h"

#include "AudioTestSupport.h"
#include "audio/AudioClipCursor.h"
#include "audio/AudioMixer.h"
#include "io/ByteArrayInputStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using audiotest::errorOf;
using audiotest::MONO16;
using audiotest::rawClip;

lang::Array<lang::Ptr<audio::AudioClip>> partsOf(std::initializer_list<lang::Ptr<audio::AudioClip>> clips)
{
    lang::Array<lang::Ptr<audio::AudioClip>> parts;
    for (const lang::Ptr<audio::AudioClip>& clip : clips)
    {
        parts.add(clip);
    }
    return parts;
}

TEST(CompositeAudioClip, PlaysItsPartsOneAfterTheOther)
{
    const std::string first(100, 'a');
    const std::string second(50, 'b');
    audio::CompositeAudioClip clip(nullptr, partsOf({rawClip(first, MONO16), rawClip(second, MONO16)}));
    EXPECT_EQ(150, clip.dataSize());

    audio::AudioClipCursor cursor;
    std::string read;
    char buffer[64];
    std::vector<int> counts;
    for (int call = 0; call < 5; ++call)
    {
        const int got = clip.getData(buffer, 64, &cursor);
        counts.push_back(got);
        read.append(buffer, static_cast<size_t>(got));
    }
    // A read stops at the end of a part even if the buffer has room: the first 100 bytes come as
    // 64 and 36, and the 50 of the second part need a call of their own. Further calls return 0.
    EXPECT_EQ((std::vector<int>{64, 36, 50, 0, 0}), counts);
    EXPECT_EQ(first + second, read);
    // At the end the cursor stays on the last part, index 1, and does not move past it.
    EXPECT_EQ(1, cursor.part);
}

TEST(CompositeAudioClip, TakesItsFormatFromTheFirstPart)
{
    audio::CompositeAudioClip clip(
        nullptr, partsOf({rawClip("ab", audio::AudioConfiguration{2, 8, 22050}), rawClip("cd", MONO16)}));
    EXPECT_EQ(1, clip.audioFormat());
    EXPECT_EQ(2, clip.channels());
    EXPECT_EQ(22050, clip.sampleRate());
    EXPECT_EQ(44100, clip.byteRate());
    EXPECT_EQ(2, clip.blockAlign());
    EXPECT_EQ(8, clip.bitsPerSample());
}

TEST(CompositeAudioClip, HasNoKnownSizeWithAnMp3Part)
{
    const std::string mp3 = audiotest::fixture("sine_16000_mono.mp3");
    const lang::Ptr<audio::AudioClip> streamed = new audio::AudioClip(
        nullptr, new io::ByteArrayInputStream(mp3.data(), static_cast<int>(mp3.size())), io::FILEFORMAT_MP3);
    audio::CompositeAudioClip clip(nullptr, partsOf({rawClip(std::string(100, 'a'), MONO16), streamed}));
    // One part of unknown size makes the sum unknown, though the other is known to hold 100 bytes.
    EXPECT_EQ(-1, clip.dataSize());
}

TEST(CompositeAudioClip, NeedsAPart)
{
    EXPECT_EQ(
        "CompositeAudioClip needs at least one part",
        errorOf([] { audio::CompositeAudioClip clip(nullptr, lang::Array<lang::Ptr<audio::AudioClip>>()); }));
}

TEST(CompositeAudioClip, LoopsFromItsFirstPartInTheMixer)
{
    const lang::Ptr<audio::AudioClip> clip = new audio::CompositeAudioClip(
        nullptr,
        partsOf({rawClip(audiotest::samples16({1, 2}), MONO16), rawClip(audiotest::samples16({3}), MONO16)}));
    audio::AudioMixer mixer;
    mixer.start();
    mixer.playClip(clip.ptr(), 1.0f, true, 0);
    // Sixteen bytes are 8 samples, while one pass through both parts gives 3. One mix call thus
    // has to cross from part to part and start over twice.
    std::string out(16, '\0');
    mixer.mixUnlimited16(MONO16, &out[0], 16);
    EXPECT_EQ((std::vector<int>{1, 2, 3, 1, 2, 3, 1, 2}), audiotest::samplesOf(out));
}

} // namespace
