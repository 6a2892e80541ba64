#include "audio/AudioClip.h"
#include "audio/AudioClipCursor.h"
#include "audio/AudioReader.h"

#include "AudioTestSupport.h"
#include "io/ByteArrayInputStream.h"

#include <gtest/gtest.h>
#include <mpg123.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace
{

using audiotest::errorOf;
using audiotest::fixture;

// An MP3 clip over a private copy of the file's bytes.
lang::Ptr<audio::AudioClip> mp3Clip(const std::string& bytes)
{
    return new audio::AudioClip(nullptr,
                                new io::ByteArrayInputStream(bytes.data(), static_cast<int>(bytes.size())),
                                io::FILEFORMAT_MP3);
}

// Everything one cursor reads, in requests of the given size; at most limit calls, so an end that never
// comes fails instead of hanging.
std::string decodeAll(audio::AudioClip& clip, int request, int limit = 100000)
{
    audio::AudioClipCursor cursor;
    std::string data;
    std::vector<char> buffer(static_cast<size_t>(request));
    for (int calls = 0; calls < limit; ++calls)
    {
        const int got = clip.getData(buffer.data(), request, &cursor);
        if (got == 0)
        {
            return data;
        }
        data.append(buffer.data(), static_cast<size_t>(got));
    }
    ADD_FAILURE() << "the decoder never reached the end";
    return data;
}

// Rising crossings per second of one channel over the middle half of the sound, past the encoder's
// delay and padding; the hysteresis keeps coding noise near zero from counting.
double frequencyOf(const std::vector<int>& samples, int channels, int channel, int rate)
{
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    const size_t first = frames / 4;
    const size_t last = frames - frames / 4;
    int crossings = 0;
    bool low = false;
    for (size_t frame = first; frame < last; ++frame)
    {
        const int sample = samples[frame * channels + channel];
        if (sample < -4000)
        {
            low = true;
        }
        else if (low && sample > 4000)
        {
            low = false;
            ++crossings;
        }
    }
    return crossings * static_cast<double>(rate) / static_cast<double>(last - first);
}

struct Mp3Case
{
    const char* file;
    int rate;
    int channels;
    double seconds;
};

class Mp3File : public testing::TestWithParam<Mp3Case>
{
};

// The decoder's own format is taken as it comes: no resampling, no channel change.
TEST_P(Mp3File, KeepsItsRateAndChannelsAndDecodesToItsTone)
{
    const Mp3Case& mp3 = GetParam();
    const lang::Ptr<audio::AudioClip> clip = mp3Clip(fixture(mp3.file));
    EXPECT_EQ(-1, clip->dataSize());
    EXPECT_EQ(mp3.rate, clip->sampleRate());
    EXPECT_EQ(mp3.channels, clip->channels());
    EXPECT_EQ(16, clip->bitsPerSample());
    EXPECT_EQ(0, clip->audioFormat());
    EXPECT_EQ(0, clip->byteRate());
    EXPECT_EQ(0, clip->blockAlign());

    const std::vector<int> samples = audiotest::samplesOf(decodeAll(*clip, 4096));
    const double frames = static_cast<double>(samples.size()) / mp3.channels;
    // The encoder adds up to a few frames of delay and padding.
    EXPECT_GE(frames, mp3.seconds * mp3.rate);
    EXPECT_LE(frames, mp3.seconds * mp3.rate + 4 * 1152);
    EXPECT_NEAR(440.0, frequencyOf(samples, mp3.channels, 0, mp3.rate), 10.0);
    if (mp3.channels == 2)
    {
        EXPECT_NEAR(660.0, frequencyOf(samples, 2, 1, mp3.rate), 10.0);
    }
}

// The library's own decoding of a whole file handed over at once, to hold a clip to, sample for sample.
std::string libraryDecodeOf(const std::string& bytes)
{
    EXPECT_EQ(MPG123_OK, mpg123_init());
    mpg123_handle* const handle = mpg123_new(nullptr, nullptr);
    std::string data;
    if (handle && mpg123_open_feed(handle) == MPG123_OK)
    {
        std::vector<unsigned char> buffer(8192);
        size_t done = 0;
        int result = mpg123_decode(handle, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                   buffer.data(), buffer.size(), &done);
        while (result == MPG123_OK || result == MPG123_NEW_FORMAT)
        {
            data.append(reinterpret_cast<const char*>(buffer.data()), done);
            result = mpg123_decode(handle, nullptr, 0, buffer.data(), buffer.size(), &done);
        }
        data.append(reinterpret_cast<const char*>(buffer.data()), done);
    }
    mpg123_delete(handle);
    mpg123_exit();
    return data;
}

TEST_P(Mp3File, DecodesAsTheLibraryDoesTheWholeFileAtOnce)
{
    const std::string bytes = fixture(GetParam().file);
    const std::string expected = libraryDecodeOf(bytes);
    ASSERT_GT(expected.size(), 10000u);
    for (const int request : {4096, 1000, 37})
    {
        EXPECT_TRUE(expected == decodeAll(*mp3Clip(bytes), request)) << "requests of " << request << " bytes";
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Mp3File,
                         testing::Values(Mp3Case{"sine_16000_mono.mp3", 16000, 1, 1.0},
                                         Mp3Case{"sine_22050_mono.mp3", 22050, 1, 1.0},
                                         Mp3Case{"sine_44100_stereo.mp3", 44100, 2, 0.5}),
                         [](const testing::TestParamInfo<Mp3Case>& info)
                         { return std::to_string(info.index); });

TEST(Mp3Clip, GivesTwoCursorsReadingInTurnTheirOwnBytes)
{
    const std::string bytes = fixture("sine_16000_mono.mp3");
    const std::string whole = decodeAll(*mp3Clip(bytes), 4096);
    ASSERT_GT(whole.size(), 24000u);

    const lang::Ptr<audio::AudioClip> clip = mp3Clip(bytes);
    audio::AudioClipCursor early;
    audio::AudioClipCursor late;
    late.position = 12000;
    char buffer[1000];
    for (int turn = 0; turn < 10; ++turn)
    {
        const int earlyAt = early.position;
        ASSERT_EQ(1000, clip->getData(buffer, 1000, &early)) << "turn " << turn;
        EXPECT_EQ(whole.substr(static_cast<size_t>(earlyAt), 1000), std::string(buffer, 1000))
            << "turn " << turn;
        const int lateAt = late.position;
        ASSERT_EQ(1000, clip->getData(buffer, 1000, &late));
        EXPECT_EQ(whole.substr(static_cast<size_t>(lateAt), 1000), std::string(buffer, 1000))
            << "turn " << turn;
    }
}

// Cursors that start one after another and read in turn, as instances of one streamed sound do: each
// hears what it would alone, also when there are more of them than the clip keeps decoders for.
TEST(Mp3Clip, GivesCursorsReadingInTurnWhatEachReadsAlone)
{
    const std::string bytes = fixture("sine_16000_mono.mp3");
    const std::string whole = decodeAll(*mp3Clip(bytes), 4096);
    ASSERT_GT(whole.size(), 24000u);
    for (const int count : {2, 4, 7})
    {
        const lang::Ptr<audio::AudioClip> clip = mp3Clip(bytes);
        std::vector<audio::AudioClipCursor> cursors(static_cast<size_t>(count));
        std::vector<std::string> heard(static_cast<size_t>(count));
        std::vector<bool> ended(static_cast<size_t>(count), false);
        char buffer[1000];
        int playing = count;
        for (int turn = 0; playing > 0 && turn < 10000; ++turn)
        {
            for (int k = 0; k < count && 3 * k <= turn; ++k)
            {
                if (ended[k])
                {
                    continue;
                }
                const int got = clip->getData(buffer, sizeof buffer, &cursors[k]);
                heard[k].append(buffer, static_cast<size_t>(got));
                if (got == 0)
                {
                    ended[k] = true;
                    --playing;
                }
            }
        }
        for (int k = 0; k < count; ++k)
        {
            EXPECT_TRUE(heard[k] == whole) << "cursor " << k << " of " << count << " heard "
                                           << heard[k].size() << " bytes of " << whole.size();
        }
    }
}

// The fixture sine_16000_mono.mp3 is 108-byte frames of 576 samples with no CRC; the side information
// follows each 4-byte header.
const int FRAME_BYTES = 108;
const int FRAME_SAMPLES = 576;

std::string withSideInfoOf(std::string bytes, std::initializer_list<int> frames, const std::string& sideInfo)
{
    for (const int frame : frames)
    {
        bytes.replace(static_cast<size_t>(frame * FRAME_BYTES + 4), sideInfo.size(), sideInfo);
    }
    return bytes;
}

// Frames whose side information claims more coded bits than they and the reservoir hold are heard as
// silence, and the frames after them sound as in the undamaged file once the overlap and the synthesis
// filter have passed.
TEST(Mp3Clip, SilencesFramesWhoseSideInformationCannotBeRight)
{
    const std::string bytes = fixture("sine_16000_mono.mp3");
    const std::vector<int> good = audiotest::samplesOf(decodeAll(*mp3Clip(bytes), 4096));
    const std::vector<int> damaged = audiotest::samplesOf(
        decodeAll(*mp3Clip(withSideInfoOf(bytes, {10, 11, 12}, "\xff\xff\xff\xff\xff\xff")), 4096));
    ASSERT_EQ(good.size(), damaged.size());
    const size_t before = 9 * FRAME_SAMPLES;
    const size_t after = 17 * FRAME_SAMPLES;
    EXPECT_TRUE(std::equal(good.begin(), good.begin() + before, damaged.begin()));
    EXPECT_TRUE(std::equal(good.begin() + after, good.end(), damaged.begin() + after));
    int silent = 0;
    int longest = 0;
    for (size_t sample = before; sample < after; ++sample)
    {
        silent = damaged[sample] == 0 ? silent + 1 : 0;
        longest = std::max(longest, silent);
    }
    EXPECT_GE(longest, FRAME_SAMPLES);
}

// Bytes before the first frame are passed over, also when a sync word hides in them.
TEST(Mp3Clip, DecodesAFileBehindBytesThatAreNoFrame)
{
    const std::string bytes = fixture("sine_16000_mono.mp3");
    const std::string whole = decodeAll(*mp3Clip(bytes), 4096);
    const std::string strayHeader = bytes.substr(0, 4);
    const std::string tag =
        std::string("ID3\x03\x00\x00\x00\x00\x00\x6c", 10) + strayHeader + std::string(104, 'x');
    const std::string prefixes[] = {tag, std::string(50, '\0') + strayHeader + std::string(200, '\x36')};
    for (const std::string& prefix : prefixes)
    {
        EXPECT_TRUE(whole == decodeAll(*mp3Clip(prefix + bytes), 4096)) << prefix.size() << " bytes before";
    }
}

// Damage the decoder resyncs over: every decode of the file, from a new clip or again from the start of
// the same one, hears the same sound.
TEST(Mp3Clip, DecodesADamagedFileTheSameEveryTime)
{
    const std::string bytes = fixture("sine_16000_mono.mp3");
    const size_t middle = bytes.size() / 2;
    struct Damage
    {
        const char* name;
        std::string file;
    };
    const Damage damages[] = {
        {"zeros", bytes.substr(0, middle) + std::string(300, '\0') + bytes.substr(middle + 300)},
        {"garbage", bytes.substr(0, middle) + std::string(300, '\x36') + bytes.substr(middle + 300)},
        {"lost bytes", bytes.substr(0, middle) + bytes.substr(middle + 77)},
        {"first frame reaching back", withSideInfoOf(bytes, {0}, "\xff")},
        {"side info past the frame", withSideInfoOf(bytes, {10, 11, 12}, "\xff\xff\xff\xff\xff\xff")},
    };
    for (const Damage& damage : damages)
    {
        const lang::Ptr<audio::AudioClip> clip = mp3Clip(damage.file);
        const std::string first = decodeAll(*clip, 4096);
        EXPECT_GT(first.size(), 0u) << damage.name;
        EXPECT_TRUE(first == decodeAll(*clip, 4096)) << damage.name << ": again from the start";
        EXPECT_TRUE(first == decodeAll(*mp3Clip(damage.file), 4096)) << damage.name << ": a new clip";
    }
}

TEST(Mp3Clip, EndsATruncatedFileWithoutHanging)
{
    const std::string bytes = fixture("sine_16000_mono.mp3");
    const std::string whole = decodeAll(*mp3Clip(bytes), 4096);
    const lang::Ptr<audio::AudioClip> clip = mp3Clip(bytes.substr(0, bytes.size() / 2));
    const std::string half = decodeAll(*clip, 4096);
    EXPECT_GT(half.size(), whole.size() / 4);
    EXPECT_LT(half.size(), whole.size());
    EXPECT_EQ(whole.substr(0, half.size() / 2), half.substr(0, half.size() / 2));

    audio::AudioClipCursor cursor;
    cursor.position = static_cast<int>(whole.size()) - 100;
    char buffer[64];
    EXPECT_EQ(0, clip->getData(buffer, 64, &cursor)) << "a position the stream never reaches reads nothing";
}

TEST(Mp3Clip, FailsWhenTheFileEndsBeforeItsFormat)
{
    const std::string bytes = fixture("sine_16000_mono.mp3");
    for (const std::string& file : {std::string(), bytes.substr(0, 20), std::string(5000, '\x55')})
    {
        EXPECT_EQ("Failed to read MP3 header while reading ByteArrayInputStream",
                  errorOf([&] { mp3Clip(file); }))
            << file.size() << " bytes";
    }
}

TEST(Mp3Clip, SetsTheLibraryUpAgainAfterTheLastReaderWent)
{
    const std::string bytes = fixture("sine_16000_mono.mp3");
    const std::string first = decodeAll(*mp3Clip(bytes), 4096);
    const std::string second = decodeAll(*mp3Clip(bytes), 4096);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

} // namespace
