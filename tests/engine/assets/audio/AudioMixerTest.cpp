/*
 * Mixes clips of known samples and compares the output value by value. The tests play both sides
 * in turn on one thread: calls such as playClip and stopClip stand for the render thread, the mix
 * calls for the audio thread. A play only queues an instance; the next mix reads it, scales it by
 * instance and track volume and adds it to a saturated sum. An instance that has ended is retired
 * by a mix, and its clip is released by a later call from the render side.
 */
#include "audio/AudioMixer.h"

#include "AudioTestSupport.h"
#include "audio/AudioClipCursor.h"
#include "audio/AudioConfiguration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{

using audiotest::errorOf;
using audiotest::MONO16;
using audiotest::rawClip;
using audiotest::samples16;
using audiotest::samplesOf;
using audiotest::STEREO16;

// A mono clip of 16-bit samples 1, 2, 3, ... that notes every request it is asked.
class CountingClip : public audio::AudioClip
{
public:
    explicit CountingClip(int samples) : m_samples(samples) {}

    // Derives each value from the cursor alone, so a sample tells where it was read: at byte
    // position 64 the next value is 64 / 2 + 1 = 33. Once the cursor stands at the end the result
    // is 0, which is how the mixer learns that the clip is over.
    int getData(void* buffer, int bytes, audio::AudioClipCursor* cursor) override
    {
        requests.push_back(bytes);
        const int left = 2 * m_samples - cursor->position;
        // Halving rounds down to whole samples, so a request of 5 bytes yields 2 samples, or 4
        // bytes.
        const int count = (bytes < left ? bytes : left) / 2;
        const std::vector<int> values = [&]
        {
            std::vector<int> out;
            for (int i = 0; i < count; ++i)
            {
                out.push_back(cursor->position / 2 + i + 1);
            }
            return out;
        }();
        const std::string bytesOut = samples16(values);
        bytesOut.copy(static_cast<char*>(buffer), bytesOut.size());
        cursor->position += static_cast<int>(bytesOut.size());
        return static_cast<int>(bytesOut.size());
    }
    int channels() const override { return 1; }
    int bitsPerSample() const override { return 16; }
    int dataSize() const override { return 2 * m_samples; }

    // The sizes in bytes in the order they were asked, including requests that got nothing.
    std::vector<int> requests;

private:
    int m_samples;
};

// A started mixer and the mix calls of a test, as the audio thread makes them.
class Mixer : public testing::Test
{
protected:
    // Without this each playClip would return -1.
    void SetUp() override { mixer.start(); }

    std::string mix16(const audio::AudioConfiguration& configuration, int bytes)
    {
        // Filled with a nonzero byte, so that silence in the result must have been written by the
        // mixer.
        std::string out(static_cast<size_t>(bytes), '\x7F');
        mixer.mixUnlimited16(configuration, &out[0], bytes);
        return out;
    }

    audio::AudioMixer mixer;
};

TEST_F(Mixer, RefusesPlaysWhileStoppedAndNumbersThemFromZero)
{
    const lang::Ptr<audio::AudioClip> clip = rawClip(samples16({1}), MONO16);
    audio::AudioMixer stopped;
    EXPECT_EQ(-1, stopped.playClip(clip.ptr(), 1.0f, false, 0));
    EXPECT_EQ(0, stopped.getPlayingClipCount(0));
    stopped.start();
    EXPECT_EQ(0, stopped.playClip(clip.ptr(), 1.0f, false, 0));
    // Ids come from one counter for all tracks, so the first play on track 5 gets 1. The refused
    // play before the start used none.
    EXPECT_EQ(1, stopped.playClip(clip.ptr(), 1.0f, false, 5));
    stopped.stop();
    EXPECT_EQ(-1, stopped.playClip(clip.ptr(), 1.0f, false, 0));
    EXPECT_TRUE(stopped.isClipPlaying(1)) << "instances survive a stop";
}

TEST_F(Mixer, ScalesByInstanceAndTrackVolume)
{
    const lang::Ptr<audio::AudioClip> clip = rawClip(samples16({1000, -1, 30000, -30000}), MONO16);
    mixer.playClip(clip.ptr(), 0.5f, false, 0);
    // Scaling rounds down, not towards zero: -1 at half volume is -0.5 and becomes -1.
    EXPECT_EQ((std::vector<int>{500, -1, 15000, -15000}), samplesOf(mix16(MONO16, 8)));

    mixer.setTrackVolume(0.5f, 1);
    // The first instance used up its four samples in the mix above, so it adds nothing here and
    // the track volume alone halves the output.
    mixer.playClip(clip.ptr(), 1.0f, false, 1);
    EXPECT_EQ((std::vector<int>{500, -1, 15000, -15000}), samplesOf(mix16(MONO16, 8)));
}

TEST_F(Mixer, SaturatesTheSum)
{
    const lang::Ptr<audio::AudioClip> clip = rawClip(samples16({30000, -30000, 20000}), MONO16);
    mixer.playClip(clip.ptr(), 1.0f, false, 0);
    mixer.playClip(clip.ptr(), 1.0f, false, 3);
    // The sums are 60000, -60000 and 40000, each held at the nearest limit of 16 bits instead of
    // wrapping round.
    EXPECT_EQ((std::vector<int>{32767, -32768, 32767}), samplesOf(mix16(MONO16, 6)));
}

TEST_F(Mixer, AmplifiesLoudVolumesAndCapsAbsurdOnesInsteadOfOverflowing)
{
    struct LoudCase
    {
        float volume;
        // A gain just below 16 with rounding down turns 1000 into 15999, 1 into 15 and -1 into
        // -16. NaN and negative volumes count as silence.
        std::vector<int> out;
    };
    // Samples 1000, -1, 1, 100 and -32768; the gain stops just below sixteen times full volume.
    const LoudCase cases[] = {
        {10.0f, {10000, -10, 10, 1000, -32768}},
        {16.0f, {15999, -16, 15, 1599, -32768}},
        {1e30f, {15999, -16, 15, 1599, -32768}},
        {std::numeric_limits<float>::quiet_NaN(), {0, 0, 0, 0, 0}},
        {-2.0f, {0, 0, 0, 0, 0}},
    };
    for (const LoudCase& loud : cases)
    {
        // Hides the fixture's mixer with a fresh one for each case, so that no instance of an
        // earlier case joins the sum.
        audio::AudioMixer mixer;
        mixer.start();
        const lang::Ptr<audio::AudioClip> clip = rawClip(samples16({1000, -1, 1, 100, -32768}), MONO16);
        mixer.playClip(clip.ptr(), loud.volume, false, 0);
        std::string out(10, '\x7F');
        mixer.mixUnlimited16(MONO16, &out[0], 10);
        EXPECT_EQ(loud.out, samplesOf(out)) << "volume " << loud.volume;
    }
}

TEST_F(Mixer, SpreadsAMonoClipOverBothChannels)
{
    const lang::Ptr<CountingClip> clip = new CountingClip(5000);
    mixer.playClip(clip.ptr(), 1.0f, false, 0);
    // 4096 bytes of 16-bit stereo are 1024 frames. A mono clip needs one sample for each, so it is
    // asked for 2048 bytes only.
    const std::vector<int> out = samplesOf(mix16(STEREO16, 4096));
    EXPECT_EQ(std::vector<int>{2048}, clip->requests);
    ASSERT_EQ(2048u, out.size());
    for (int frame = 0; frame < 1024; ++frame)
    {
        ASSERT_EQ(frame + 1, out[2 * frame]) << frame;
        ASSERT_EQ(frame + 1, out[2 * frame + 1]) << frame;
    }
}

TEST_F(Mixer, EndsAShortClipAndRetiresIt)
{
    const lang::Ptr<CountingClip> clip = new CountingClip(50);
    const int id = mixer.playClip(clip.ptr(), 1.0f, false, 0);
    // One reference is held by the local pointer and one by the instance, even before the first
    // mix.
    EXPECT_EQ(2, clip->referenceCount());

    const std::vector<int> first = samplesOf(mix16(MONO16, 64));
    EXPECT_EQ(1, first[0]);
    EXPECT_EQ(32, first[31]);
    EXPECT_TRUE(mixer.isClipPlaying(id));

    // The first mix took 32 of the 50 samples. The other 18 fill places 0 to 17 here, and the last
    // 14 places are silent.
    const std::vector<int> second = samplesOf(mix16(MONO16, 64));
    EXPECT_EQ(33, second[0]);
    EXPECT_EQ(50, second[17]);
    EXPECT_EQ(std::vector<int>(14, 0), std::vector<int>(second.begin() + 18, second.end()))
        << "silence after";
    // A short read does not end the instance. It takes a read that yields nothing, which happens
    // in the next mix.
    EXPECT_TRUE(mixer.isClipPlaying(id));

    EXPECT_EQ(std::vector<int>(32, 0), samplesOf(mix16(MONO16, 64)));
    EXPECT_FALSE(mixer.isClipPlaying(id)) << "ended on the third mix";
    EXPECT_EQ(2, clip->referenceCount());
    // One request for each mix: an instance that does not loop is not asked again for the rest of
    // a short read.
    EXPECT_EQ(3u, clip->requests.size());

    mix16(MONO16, 64);
    EXPECT_EQ(3u, clip->requests.size()) << "gone on the fourth mix";
    EXPECT_EQ(2, clip->referenceCount()) << "the mix only retires it";
    EXPECT_EQ(0, mixer.getPlayingClipCount(0));
    EXPECT_EQ(1, clip->referenceCount()) << "the render thread's next call drops it";
}

TEST_F(Mixer, LoopsAClipWithoutAGap)
{
    const lang::Ptr<CountingClip> clip = new CountingClip(50);
    mixer.playClip(clip.ptr(), 1.0f, true, 0);
    // 256 bytes are 128 samples: two passes of 50 and 28 more. The first request yields 100 bytes,
    // the remaining 156 meet the end and are asked again after the rewind, and the last 56 go the
    // same way.
    const std::vector<int> out = samplesOf(mix16(MONO16, 256));
    for (int i = 0; i < 128; ++i)
    {
        ASSERT_EQ(i % 50 + 1, out[i]) << i;
    }
    // Each end reads nothing once, rewinds and reads on.
    EXPECT_EQ((std::vector<int>{256, 156, 156, 56, 56}), clip->requests);
}

TEST_F(Mixer, EndsALoopingClipThatYieldsNothing)
{
    // A rewind does not help a clip without data. The mixer has to give up after it, or the mix
    // would never return.
    const lang::Ptr<audio::AudioClip> empty = rawClip("", MONO16);
    const int id = mixer.playClip(empty.ptr(), 1.0f, true, 0);
    EXPECT_EQ(std::vector<int>(8, 0), samplesOf(mix16(MONO16, 16)));
    EXPECT_FALSE(mixer.isClipPlaying(id));
}

TEST_F(Mixer, PausesInPlaceAndResumes)
{
    const lang::Ptr<CountingClip> clip = new CountingClip(100);
    const int id = mixer.playClip(clip.ptr(), 1.0f, false, 0);
    EXPECT_EQ(1, samplesOf(mix16(MONO16, 4))[0]);
    // The cursor stays where it is during a pause. Samples 1 and 2 were taken before it, so the
    // clip resumes with 3 and 4. A paused instance still counts as playing.
    mixer.pauseClip(id);
    EXPECT_EQ((std::vector<int>{0, 0}), samplesOf(mix16(MONO16, 4)));
    EXPECT_TRUE(mixer.isClipPlaying(id));
    mixer.resumeClip(id);
    EXPECT_EQ((std::vector<int>{3, 4}), samplesOf(mix16(MONO16, 4)));

    mixer.pauseClips();
    EXPECT_EQ((std::vector<int>{0, 0}), samplesOf(mix16(MONO16, 4)));
    mixer.resumeClips();
    EXPECT_EQ((std::vector<int>{5, 6}), samplesOf(mix16(MONO16, 4)));
    mixer.pauseClip(clip.ptr());
    EXPECT_EQ((std::vector<int>{0, 0}), samplesOf(mix16(MONO16, 4)));
}

TEST_F(Mixer, StopsByIdByClipAndAll)
{
    const lang::Ptr<audio::AudioClip> loud = rawClip(samples16({100, 100, 100, 100}), MONO16);
    const lang::Ptr<audio::AudioClip> soft = rawClip(samples16({1, 1, 1, 1}), MONO16);
    // Looping keeps the short clips sounding for the whole test, so a change in the sum can come
    // only from a stop. Here it is 100 + 100 + 1 = 201, and each stop takes its part away.
    const int first = mixer.playClip(loud.ptr(), 1.0f, true, 0);
    mixer.playClip(loud.ptr(), 1.0f, true, 6);
    mixer.playClip(soft.ptr(), 1.0f, true, 2);
    EXPECT_EQ(201, samplesOf(mix16(MONO16, 2))[0]);

    mixer.stopClip(first);
    EXPECT_EQ(101, samplesOf(mix16(MONO16, 2))[0]) << "a stop between mixes silences the next one";
    mixer.stopClip(loud.ptr());
    EXPECT_FALSE(mixer.isClipPlaying(loud.ptr()));
    EXPECT_TRUE(mixer.isClipPlaying(soft.ptr()));
    EXPECT_EQ(1, samplesOf(mix16(MONO16, 2))[0]);
    mixer.stopClips();
    EXPECT_EQ(0, samplesOf(mix16(MONO16, 2))[0]);
    EXPECT_FALSE(mixer.isClipPlaying(soft.ptr()));
    // Only the local pointers are left, so the mixer has released each stopped instance.
    EXPECT_EQ(1, loud->referenceCount());
    EXPECT_EQ(1, soft->referenceCount());
}

TEST_F(Mixer, StopsAQueuedInstanceBeforeItSounds)
{
    const lang::Ptr<audio::AudioClip> clip = rawClip(samples16({100}), MONO16);
    // No mix has run yet, so the instance is still queued. Changing its volume, counting it and
    // stopping it must all find it there.
    const int id = mixer.playClip(clip.ptr(), 1.0f, false, 0);
    mixer.setClipVolume(id, 0.5f);
    EXPECT_EQ(1, mixer.getPlayingClipCount(0));
    mixer.stopClip(id);
    EXPECT_EQ(0, mixer.getPlayingClipCount(0));
    EXPECT_EQ(0, samplesOf(mix16(MONO16, 2))[0]);
}

TEST_F(Mixer, ChangesTheVolumeOfPlayingInstances)
{
    // Three samples for three mixes of one sample each. The third is read at volume 0, so nothing
    // is left when the volume returns to 1.
    const lang::Ptr<audio::AudioClip> clip = rawClip(samples16({1000, 1000, 1000}), MONO16);
    const int id = mixer.playClip(clip.ptr(), 1.0f, false, 0);
    EXPECT_EQ(1000, samplesOf(mix16(MONO16, 2))[0]);
    mixer.setClipVolume(id, 0.25f);
    EXPECT_EQ(250, samplesOf(mix16(MONO16, 2))[0]);
    mixer.setClipVolume(clip.ptr(), 0.0f);
    EXPECT_EQ(0, samplesOf(mix16(MONO16, 2))[0]);
    EXPECT_TRUE(mixer.isClipPlaying(id)) << "a silent instance goes on reading";
    mixer.setClipVolume(clip.ptr(), 1.0f);
    EXPECT_EQ(0, samplesOf(mix16(MONO16, 2))[0]) << "its sound was used up silently";
}

TEST_F(Mixer, LimitsUnfinishedInstancesPerTrack)
{
    const lang::Ptr<audio::AudioClip> clip = rawClip(samples16({1}), MONO16);
    mixer.setClipCountLimit(3, 2);
    // Nothing is mixed here, so the one-sample instances stay unfinished and fill the limit of 2.
    // The refused play takes no id, which is why track 4 gets 2. Stopping instance 0 makes room on
    // track 3 at once.
    EXPECT_EQ(0, mixer.playClip(clip.ptr(), 1.0f, false, 3));
    EXPECT_EQ(1, mixer.playClip(clip.ptr(), 1.0f, false, 3));
    EXPECT_EQ(-1, mixer.playClip(clip.ptr(), 1.0f, false, 3));
    EXPECT_EQ(2, mixer.playClip(clip.ptr(), 1.0f, false, 4)) << "other tracks are not limited";
    mixer.stopClip(0);
    EXPECT_EQ(3, mixer.playClip(clip.ptr(), 1.0f, false, 3));

    // A limit of 0 refuses every play on the track, while a negative one lifts the limit.
    mixer.setClipCountLimit(5, 0);
    EXPECT_EQ(-1, mixer.playClip(clip.ptr(), 1.0f, false, 5));
    mixer.setClipCountLimit(5, -1);
    for (int i = 0; i < 40; ++i)
    {
        EXPECT_GE(mixer.playClip(clip.ptr(), 1.0f, false, 5), 0);
    }
    EXPECT_EQ(40, mixer.getPlayingClipCount(5));
}

TEST_F(Mixer, KeepsTrackVolumesWithinRange)
{
    // A track that was never set has full volume. Track volumes are held to 0..1, unlike instance
    // volumes, which may amplify.
    EXPECT_FLOAT_EQ(1.0f, mixer.getTrackVolume(7));
    mixer.setTrackVolume(1.5f, 2);
    EXPECT_FLOAT_EQ(1.0f, mixer.getTrackVolume(2));
    mixer.setTrackVolume(-0.2f, 2);
    EXPECT_FLOAT_EQ(0.0f, mixer.getTrackVolume(2));
    mixer.setTrackVolume(0.3f, 2);
    EXPECT_FLOAT_EQ(0.3f, mixer.getTrackVolume(2));
}

TEST_F(Mixer, RefusesTracksOutsideTheEight)
{
    const lang::Ptr<audio::AudioClip> clip = rawClip(samples16({1}), MONO16);
    EXPECT_EQ("Track 8 out of bounds! Range [0-7]", errorOf([&] { mixer.getTrackVolume(8); }));
    // Mind the argument order: setTrackVolume takes the track last, setClipCountLimit takes it
    // first.
    EXPECT_EQ("Track -1 out of bounds! Range [0-7]", errorOf([&] { mixer.setTrackVolume(0.5f, -1); }));
    EXPECT_EQ("Track 9 out of bounds! Range [0-7]", errorOf([&] { mixer.setClipCountLimit(9, 1); }));
    EXPECT_EQ("Track 8 out of bounds! Range [0-7]", errorOf([&] { mixer.getPlayingClipCount(8); }));
    EXPECT_EQ("Track 8 out of bounds! Range [0-7]",
              errorOf([&] { mixer.playClip(clip.ptr(), 1.0f, false, 8); }));
    EXPECT_EQ(0, mixer.playClip(clip.ptr(), 1.0f, false, 0)) << "a refused play takes no id";
}

TEST_F(Mixer, MixesEightBitClips)
{
    const audio::AudioConfiguration mono8 = {1, 8, 16000};
    // Eight-bit samples are unsigned with silence at 128, so these bytes stand for 100, -100, 0
    // and 127.
    const lang::Ptr<audio::AudioClip> clip = rawClip(std::string("\xE4\x1C\x80\xFF", 4), mono8);
    mixer.playClip(clip.ptr(), 0.5f, false, 0);
    mixer.playClip(clip.ptr(), 1.0f, false, 1);
    std::string out(4, '\0');
    mixer.mixUnlimited8(mono8, &out[0], 4);
    // (100 + 50, -100 - 50, 0, 127 + 63) around 128, saturated to 0..255
    EXPECT_EQ(std::string("\xFF\x00\x80\xFF", 4), out);

    // A mixer of its own keeps the two instances above out of this sum. Widening to 16 bits
    // multiplies the centred sample by 256, so 100 becomes 25600 and 127 becomes 32512.
    audio::AudioMixer wide;
    wide.start();
    wide.playClip(clip.ptr(), 1.0f, false, 0);
    std::string wideOut(8, '\0');
    wide.mixUnlimited8to16(MONO16, &wideOut[0], 8);
    EXPECT_EQ((std::vector<int>{25600, -25600, 0, 32512}), samplesOf(wideOut));
}

TEST_F(Mixer, SpreadsMonoEightBitClipsOverStereo)
{
    const audio::AudioConfiguration mono8 = {1, 8, 16000};
    const lang::Ptr<audio::AudioClip> clip = rawClip(std::string("\x90\x70", 2), mono8);
    mixer.playClip(clip.ptr(), 1.0f, false, 0);
    std::string out(4, '\0');
    // Four bytes are two stereo frames of 8 bits, so both samples of the clip are used and each
    // appears twice. At full volume the bytes come out unchanged.
    mixer.mixUnlimited8(audio::AudioConfiguration{2, 8, 16000}, &out[0], 4);
    EXPECT_EQ(std::string("\x90\x90\x70\x70", 4), out);
}

} // namespace
