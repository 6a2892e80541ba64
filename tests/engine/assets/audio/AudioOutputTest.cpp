/*
 * Checks the output's contract with its Java peer at both ends: what the native side calls on the
 * peer, read from the host's log, and what the peer's mix entry point does with the handle, array
 * and length it is given. The log tests use AudioOutput and count or compare the logged calls. The
 * mix tests use AudioOutputImpl, whose address is the handle, and call the entry point from the
 * test's own thread. They start only the mixer or nothing at all, so no peer thread pulls in
 * between and the mixed bytes can be compared exactly.
 */
#include "audio/AudioOutput.h"

#include "AudioTestSupport.h"
#include "PeerFixture.h"
#include "audio/AudioConfiguration.h"
#include "audio/AudioOutputImpl.h"
#include "support/Jvm.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{

using audiotest::errorOf;
using audiotest::rawClip;
using audiotest::samples16;
using audiotest::samplesOf;
using audiotest::STEREO16;

using AudioOutput = audiotest::PeerFixture;

// The handle is the object's address and adds no reference, so it goes stale when the output is
// released.
jlong handleOf(const audio::AudioOutputImpl* output)
{
    return static_cast<jlong>(reinterpret_cast<std::intptr_t>(output));
}

// Calls the mix entry point as the peer does, on an array of the given size filled with 0x55.
std::string mixThroughPeerEntry(JNIEnv* env, jlong handle, int arraySize, int length)
{
    jbyteArray array = env->NewByteArray(arraySize);
    const std::string filler(static_cast<size_t>(arraySize), '\x55');
    env->SetByteArrayRegion(array, 0, arraySize, reinterpret_cast<const jbyte*>(filler.data()));
    Java_com_kelto_lu4m_AudioOutput_nativeMixData(env, nullptr, handle, array, length);
    std::string result(static_cast<size_t>(arraySize), '\0');
    env->GetByteArrayRegion(array, 0, arraySize, reinterpret_cast<jbyte*>(&result[0]));
    env->DeleteLocalRef(array);
    return result;
}

// The configuration lists channels, bits and rate, while the logged line has rate, channels, bits
// and then the buffer size in bytes.
struct BufferCase
{
    audio::AudioConfiguration configuration;
    const char* constructed;
};

// PeerFixture supplies the Java side, and the second base adds GetParam for the format under test.
class AudioOutputBuffer : public audiotest::PeerFixture, public testing::WithParamInterface<BufferCase>
{
};

// About 200 ms of sound, rounded up to a whole frame and then to a power of two.
TEST_P(AudioOutputBuffer, GivesThePeerItsFormatAndBufferSize)
{
    const lang::Ptr<audio::AudioOutput> output = new audio::AudioOutput(GetParam().configuration);
    // For 44100 Hz, 2 channels and 16 bits, a second is 176400 bytes and 200 ms are 35280, so the
    // next power of two is 65536. For 8000 Hz mono at 16 bits it is 3200 bytes, which gives 4096.
    EXPECT_EQ(std::vector<std::string>{GetParam().constructed}, test::hostLog("AudioOutput.<init>"));
    EXPECT_FALSE(output->isStarted());
}

INSTANTIATE_TEST_SUITE_P(Formats, AudioOutputBuffer,
                         testing::Values(BufferCase{{2, 16, 44100}, "AudioOutput.<init> 44100 2 16 65536"},
                                         BufferCase{{2, 16, 16000}, "AudioOutput.<init> 16000 2 16 16384"},
                                         BufferCase{{1, 8, 22050}, "AudioOutput.<init> 22050 1 8 8192"},
                                         BufferCase{{1, 16, 8000}, "AudioOutput.<init> 8000 1 16 4096"},
                                         BufferCase{{2, 8, 96000}, "AudioOutput.<init> 96000 2 8 65536"}));

TEST_F(AudioOutput, RefusesUnsupportedFormatsBeforeCallingJava)
{
    // The three configurations fix the order of the checks: the first is wrong in channels, bits
    // and rate but reports the channels, the second is wrong in bits and rate but reports the
    // bits.
    EXPECT_EQ("Unsupported count of channels while creating AudioOutput",
              errorOf(
                  [] {
                      audio::AudioOutput output(audio::AudioConfiguration{3, 24, 44000});
                  }));
    EXPECT_EQ("Unsupported bits per sample while creating AudioOutput",
              errorOf(
                  [] {
                      audio::AudioOutput output(audio::AudioConfiguration{2, 24, 44000});
                  }));
    EXPECT_EQ("Unsupported samples per second while creating AudioOutput",
              errorOf(
                  [] {
                      audio::AudioOutput output(audio::AudioConfiguration{2, 16, 44000});
                  }));
    // An empty log shows that the peer's constructor was not reached for any of the three.
    EXPECT_TRUE(test::hostLog().empty());
}

TEST_F(AudioOutput, StartsAndStopsThePeerOnce)
{
    const lang::Ptr<audio::AudioOutput> output = new audio::AudioOutput(STEREO16);
    const lang::Ptr<audio::AudioClip> clip = rawClip(samples16({1}), STEREO16);
    EXPECT_EQ(-1, output->playClip(clip.ptr(), 1.0f, false, 0)) << "refused before the start";

    // Both calls return false, the one that starts the peer and the one that finds it started, so
    // isStarted is what tells the state.
    EXPECT_FALSE(output->startOutput());
    EXPECT_FALSE(output->startOutput());
    EXPECT_TRUE(output->isStarted());
    // The id is 0, so the play refused above used up no id.
    EXPECT_EQ(0, output->playClip(clip.ptr(), 1.0f, false, 0));
    output->stopOutput();
    output->stopOutput();
    EXPECT_FALSE(output->isStarted());
    EXPECT_EQ(-1, output->playClip(clip.ptr(), 1.0f, false, 0));
    // One entry each, although both methods were called twice.
    EXPECT_EQ(1u, test::hostLog("AudioOutput.startOutput").size());
    EXPECT_EQ(1u, test::hostLog("AudioOutput.stopOutput").size());

    output->startOutput();
    EXPECT_TRUE(output->isClipPlaying(0)) << "an instance survives a stop and a restart";
    EXPECT_EQ(2u, test::hostLog("AudioOutput.startOutput").size());
    output->stopOutput();
}

TEST_F(AudioOutput, StopsAStartedPeerWhenDestroyed)
{
    lang::Ptr<audio::AudioOutput> output = new audio::AudioOutput(STEREO16);
    output->startOutput();
    output = nullptr;
    const std::vector<std::string> log = test::hostLog();
    ASSERT_FALSE(log.empty());
    // The stop has to be the last call logged, so nothing may reach the peer after it.
    EXPECT_EQ("AudioOutput.stopOutput", log.back());

    lang::Ptr<audio::AudioOutput> idle = new audio::AudioOutput(STEREO16);
    idle = nullptr;
    // The one entry is the first output's; the idle one must not add a second.
    EXPECT_EQ(1u, test::hostLog("AudioOutput.stopOutput").size()) << "an output never started stops nothing";
}

TEST_F(AudioOutput, ForwardsClipAndTrackOperationsToItsMixer)
{
    const lang::Ptr<audio::AudioOutput> output = new audio::AudioOutput(STEREO16);
    output->startOutput();
    const lang::Ptr<audio::AudioClip> clip = rawClip(samples16({1, 1}), STEREO16);
    // With room for one instance, the looping clip holds the place and the next play on track 1
    // gets -1. Looping matters, since the clip is a single frame and would otherwise soon be over.
    output->setClipCountLimit(1, 1);
    const int id = output->playClip(clip.ptr(), 1.0f, true, 1);
    EXPECT_EQ(-1, output->playClip(clip.ptr(), 1.0f, true, 1));
    EXPECT_EQ(1, output->getPlayingClipCount(1));
    output->pauseClip(id);
    // A paused instance still counts as playing; only the stop below ends it.
    EXPECT_TRUE(output->isClipPlaying(clip.ptr()));
    output->stopClip(clip.ptr());
    EXPECT_FALSE(output->isClipPlaying(id));
    output->setTrackVolume(2.0f, 4);
    // A volume above the range is cut to 1, not refused, whereas a track number out of range is an
    // error.
    EXPECT_FLOAT_EQ(1.0f, output->getTrackVolume(4));
    EXPECT_EQ("Track 8 out of bounds! Range [0-7]", errorOf([&] { output->getTrackVolume(8); }));
    output->setMasterVolume(0.25f);
    EXPECT_FLOAT_EQ(0.25f, output->getMasterVolume());
    output->stopOutput();
}

TEST_F(AudioOutput, MixesNoMoreThanAskedAndTheArrayHolds)
{
    const lang::Ptr<audio::AudioOutputImpl> output = new audio::AudioOutputImpl(STEREO16);
    // Only the mixer is started, not the output, so no peer takes frames between the calls below.
    output->mixer().start();
    // The master volume is kept, not applied.
    output->setMasterVolume(0.25f);
    const lang::Ptr<audio::AudioClip> clip = rawClip(samples16({1000, -1000}), STEREO16);
    output->mixer().playClip(clip.ptr(), 1.0f, true, 0);

    // The array is twice the length, which leaves 4096 bytes to show that the mix stops where it
    // was told.
    const std::string mixed = mixThroughPeerEntry(env, handleOf(output.ptr()), 8192, 4096);
    const std::vector<int> samples = samplesOf(mixed.substr(0, 4096));
    for (size_t i = 0; i < samples.size(); ++i)
    {
        ASSERT_EQ(i % 2 == 0 ? 1000 : -1000, samples[i]) << i;
    }
    EXPECT_EQ(std::string(4096, '\x55'), mixed.substr(4096)) << "bytes past the length stay as they were";

    // The looped clip is one frame of 1000 and -1000, so a later mix gives the same pattern
    // wherever the loop stands.
    const std::vector<int> pattern = samplesOf(mixed.substr(0, 64));
    EXPECT_EQ(pattern, samplesOf(mixThroughPeerEntry(env, handleOf(output.ptr()), 64, 1 << 20)))
        << "a length beyond the array mixes the array, no more";
    EXPECT_EQ(std::string(64, '\x55'), mixThroughPeerEntry(env, handleOf(output.ptr()), 64, -4));
    // A null array has nothing to compare; the check is that the call returns.
    Java_com_kelto_lu4m_AudioOutput_nativeMixData(env, nullptr, handleOf(output.ptr()), nullptr, 64);
    output->mixer().stop();
}

TEST_F(AudioOutput, LeavesTheArrayAloneForAHandleOfNoLiveOutput)
{
    lang::Ptr<audio::AudioOutputImpl> output = new audio::AudioOutputImpl(STEREO16);
    // Taken while the output lives, so that after the release it is the address of an object that
    // is gone.
    const jlong handle = handleOf(output.ptr());
    output = nullptr;
    // None of these may be followed as a pointer: the entry has to find out that no live output
    // has that address before it uses it.
    for (const jlong bogus :
         {handle, static_cast<jlong>(0), static_cast<jlong>(0x1234), static_cast<jlong>(-1)})
    {
        EXPECT_EQ(std::string(256, '\x55'), mixThroughPeerEntry(env, bogus, 256, 256)) << bogus;
    }
}

} // namespace
