/*
 * Plays clips through an audio output and checks the WAV recording its Java peer leaves, then
 * makes random mixer calls while two peers pull the mix. The playback tests share one path: a clip
 * is built from raw samples or MP3 bytes, playAndRecord plays it once and returns the recording
 * from the clip's first buffer on, and expectInBothChannels compares that with the mono samples.
 * For an MP3 the expected samples come from a separate clip over the same bytes, so reference and
 * playback share no cursor. The last test uses AudioOutputImpl directly, for its mixer and for the
 * address a second peer needs.
 */
#include "audio/AudioOutput.h"

#include "AudioTestSupport.h"
#include "PeerFixture.h"
#include "audio/AudioClipCursor.h"
#include "audio/AudioOutputImpl.h"
#include "audio/CompositeAudioClip.h"
#include "io/ByteArrayInputStream.h"
#include "support/Jvm.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{

using audiotest::MONO16;
using audiotest::rawClip;
using audiotest::samples16;
using audiotest::samplesOf;
using audiotest::STEREO16;

using PlayedSound = audiotest::PeerFixture;

// Reads a little-endian number of size bytes, as WAV headers store them, starting from its highest
// byte. The bytes 80 3E 00 00 give 0x3E, then 0x3E80, which is 16000. At most four bytes fit the
// result, and the caller must make sure that the string reaches at + size.
std::uint32_t field(const std::string& bytes, size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
    {
        // The cast to an unsigned byte matters where char is signed: 0x80 would otherwise widen to
        // a negative number and set all the higher bits.
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<size_t>(i)]);
    }
    return value;
}

// Silence that counts how often it is read, from whichever thread.
class PulseClip : public audio::AudioClip
{
public:
    int getData(void* buffer, int bytes, audio::AudioClipCursor*) override
    {
        // The request is filled whole and the cursor is left alone, so this clip has no end of its
        // own and plays until it is stopped.
        ++reads;
        std::memset(buffer, 0, static_cast<size_t>(bytes));
        return bytes;
    }
    int channels() const override { return 2; }

    // Atomic because the peers' threads add to it while the test's thread reads it.
    std::atomic<int> reads{0};
};

// The host's own playback peer, made and driven from here like the library's, on any output's handle.
class JavaPeer
{
public:
    // The peer gets the bare address of the output, which adds no reference, so the output has to
    // outlive the peer's last pull.
    JavaPeer(JNIEnv* env, const audio::AudioOutputImpl& output, int bufferSize) : m_env(env)
    {
        jclass peerClass = env->FindClass("com/kelto/lu4m/AudioOutput");
        const jmethodID constructor = env->GetMethodID(peerClass, "<init>", "(JIIII)V");
        const audio::AudioConfiguration& format = output.configuration();
        // The arguments go through C varargs, so their types must match the signature (JIIII)V:
        // the address is cast to a full jlong, and the four ints follow in the order rate,
        // channels, bits, buffer size.
        jobject local = env->NewObject(
            peerClass, constructor, static_cast<jlong>(reinterpret_cast<std::intptr_t>(&output)),
            format.samplesPerSecond, format.channels, format.bitsPerSample, bufferSize);
        test::Jvm::checkNoException();
        // A local reference is good only for the current native frame and thread; the global one
        // keeps the peer alive until the destructor deletes it.
        m_peer = env->NewGlobalRef(local);
        env->DeleteLocalRef(local);
        env->DeleteLocalRef(peerClass);
    }
    ~JavaPeer() { m_env->DeleteGlobalRef(m_peer); }

    // Looks the method up by name with the signature ()V, so it works only for methods without
    // arguments or result.
    void call(const char* method)
    {
        jclass peerClass = m_env->GetObjectClass(m_peer);
        m_env->CallVoidMethod(m_peer, m_env->GetMethodID(peerClass, method, "()V"));
        test::Jvm::checkNoException();
        m_env->DeleteLocalRef(peerClass);
    }

private:
    JNIEnv* m_env;
    jobject m_peer;
};

// The whole road: the render thread plays a clip on the game's output, the host's peer pulls the mix on
// its own thread and records what it would play. The recording from the buffer where the clip began.
std::vector<int> playAndRecord(audio::AudioClip* clip, const std::string& recording)
{
    lang::Ptr<audio::AudioOutput> output = new audio::AudioOutput(STEREO16);
    output->startOutput();
    // The clip is played once, not looped, so that the wait below can end.
    const int id = output->playClip(clip, 1.0f, false, 0);
    EXPECT_GE(id, 0);
    // The wait is bounded: a clip that is not played out within ten seconds fails the check after
    // the loop instead of hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (output->isClipPlaying(id) && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(output->isClipPlaying(id));
    output->stopOutput();
    output = nullptr;

    const std::string wav = test::TempDir::read(recording);
    if (wav.size() < 44)
    {
        // A fatal ASSERT compiles only in a function returning void, so the failure is added by
        // hand. The empty result then also fails the caller's length check.
        ADD_FAILURE() << "no recording";
        return {};
    }
    EXPECT_EQ("RIFF", wav.substr(0, 4));
    EXPECT_EQ(2u, field(wav, 22, 2));
    EXPECT_EQ(16000u, field(wav, 24, 4));
    EXPECT_EQ(16u, field(wav, 34, 2));
    const std::vector<int> samples = samplesOf(wav.substr(44));
    size_t sounding = 0;
    while (sounding < samples.size() && samples[sounding] == 0)
    {
        ++sounding;
    }
    // A clip starts with the next buffer the peer pulls, 4096 frames of silence or sound.
    const size_t onset = sounding / 2 / 4096 * 4096 * 2;
    // The onset is counted in whole buffers, so zeros at the head of a clip, as an MP3 may have,
    // stay in the comparison. If the first sound is sample 20001, that is frame 10000, in the
    // buffer from frame 8192, and the result starts at sample 16384. If there is no sound, the
    // onset still lies within the samples.
    return std::vector<int>(samples.begin() + static_cast<long>(onset), samples.end());
}

// Each mono sample in both channels, then silence.
void expectInBothChannels(const std::vector<int>& mono, const std::vector<int>& recorded)
{
    ASSERT_GE(recorded.size(), 2 * mono.size()) << "the whole clip was recorded";
    for (size_t k = 0; k < mono.size(); ++k)
    {
        ASSERT_EQ(mono[k], recorded[2 * k]) << "left, frame " << k;
        ASSERT_EQ(mono[k], recorded[2 * k + 1]) << "right, frame " << k;
    }
    // The recording goes on in whole buffers after the clip has ended, so it may be longer than
    // the clip, but what follows must be zero.
    for (size_t at = 2 * mono.size(); at < recorded.size(); ++at)
    {
        ASSERT_EQ(0, recorded[at]) << "silence after the clip, sample " << at;
    }
}

TEST_F(PlayedSound, IsRecordedSampleForSampleInBothChannels)
{
    std::vector<int> tone;
    for (int i = 0; i < 4000; ++i)
    {
        // A cosine starts at its peak of 12000, so the first sample already sounds and marks the
        // onset. One period is 32 samples, and the 4000 samples last a quarter of a second.
        tone.push_back(
            static_cast<int>(std::lround(12000.0 * std::cos(2.0 * 3.14159265358979 * 500.0 * i / 16000.0))));
    }
    const lang::Ptr<audio::AudioClip> clip = rawClip(samples16(tone), MONO16);
    expectInBothChannels(tone, playAndRecord(clip.ptr(), recordingPath()));
}

// A clip streamed from the bytes of an MP3 file.
lang::Ptr<audio::AudioClip> streamedMp3(const std::string& mp3)
{
    return new audio::AudioClip(
        nullptr, new io::ByteArrayInputStream(mp3.data(), static_cast<int>(mp3.size())), io::FILEFORMAT_MP3);
}

// What a fresh clip of the MP3 decodes to, as 16-bit samples.
std::vector<int> decodedMp3(const std::string& mp3)
{
    const lang::Ptr<audio::AudioClip> clip = streamedMp3(mp3);
    std::string decoded;
    audio::AudioClipCursor cursor;
    char buffer[4096];
    // The cursor carries the position from one call to the next; a result of zero or less ends the
    // loop.
    for (int got; (got = clip->getData(buffer, sizeof buffer, &cursor)) > 0;)
    {
        decoded.append(buffer, static_cast<size_t>(got));
    }
    return samplesOf(decoded);
}

TEST_F(PlayedSound, StreamsAnMp3AsItDecodes)
{
    const std::string mp3 = audiotest::fixture("sine_16000_mono.mp3");
    const std::vector<int> decoded = decodedMp3(mp3);
    // Without this check an MP3 that decodes to nothing would pass against a silent recording.
    ASSERT_GT(decoded.size(), 16000u);
    // The temporary clip lives until the end of the full expression, so the bare pointer holds for
    // the whole playback.
    expectInBothChannels(decoded, playAndRecord(streamedMp3(mp3).ptr(), recordingPath()));
}

// A sound effect as the asset build made it, streamed from its file like any MP3.
TEST_F(PlayedSound, BuiltSoundOfTheAssetTreeIsRecordedAsItDecodes)
{
    const std::string mp3 =
        test::TempDir::read(std::string(LU4M_ASSET_TREE) + "/Data/Sounds_low/UIButtonPush.mp3");
    const std::vector<int> decoded = decodedMp3(mp3);
    ASSERT_GT(decoded.size(), 500u);
    // Must follow the size check: max_element of an empty vector gives the end iterator, which may
    // not be read.
    EXPECT_GT(*std::max_element(decoded.begin(), decoded.end()), 10000) << "the click is heard";
    expectInBothChannels(decoded, playAndRecord(streamedMp3(mp3).ptr(), recordingPath()));
}

// Clips of every kind the render thread plays, stops and lets go of while two peers pull the mix.
TEST_F(PlayedSound, SurvivesPlaysStopsAndReleasesWhileMixing)
{
    recordTo("");
    const std::string mp3 = audiotest::fixture("tones_16000_stereo_30s.mp3");
    const lang::Ptr<audio::AudioOutputImpl> output = new audio::AudioOutputImpl(STEREO16);
    output->startOutput();
    // A second peer on the same output with a tiny buffer pulls about a hundred times a second.
    JavaPeer fast(env, *output, 256);
    fast.call("startOutput");

    // The fixed seed gives the same numbers in each run; how the calls interleave with the peers'
    // threads still varies.
    std::mt19937 random(29);
    // Gives 0 to count - 1. The count must not be zero, hence the checks for empty ids below.
    const auto pick = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
    std::vector<lang::Ptr<audio::AudioClip>> clips(6);
    std::vector<int> ids;
    // The return type is spelled out because the branches return different pointer types.
    const auto newClip = [&]() -> lang::Ptr<audio::AudioClip>
    {
        switch (pick(4))
        {
        case 0:
            return rawClip(samples16(std::vector<int>(static_cast<size_t>(1 + pick(3000)), 1000)), MONO16);
        case 1:
            // The count is even, from 2 to 6000, so the stereo clip holds 1 to 3000 whole frames.
            return rawClip(samples16(std::vector<int>(static_cast<size_t>(2 + 2 * pick(3000)), -700)),
                           STEREO16);
        case 2:
            return new audio::AudioClip(
                nullptr, new io::ByteArrayInputStream(mp3.data(), static_cast<int>(mp3.size())),
                io::FILEFORMAT_MP3);
        default:
        {
            lang::Array<lang::Ptr<audio::AudioClip>> parts;
            parts.add(rawClip(samples16({5, 6, 7, 8}), STEREO16));
            // A draw of 0 makes this part empty, so a composite whose second part has no data
            // occurs too.
            parts.add(rawClip(samples16(std::vector<int>(static_cast<size_t>(2 * pick(500)), 9)), STEREO16));
            return new audio::CompositeAudioClip(nullptr, parts);
        }
        }
    };
    audio::AudioMixer& mixer = output->mixer();
    const lang::Ptr<PulseClip> pulse = new PulseClip;
    mixer.playClip(pulse.ptr(), 1.0f, true, 7);
    // At least a second of mixing and at least a thousand operations, however loaded the machine.
    int operations = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (operations < 1000 || std::chrono::steady_clock::now() < end)
    {
        lang::Ptr<audio::AudioClip>& slot = clips[static_cast<size_t>(pick(6))];
        switch (pick(8))
        {
        case 0:
        case 1:
            if (!slot)
            {
                slot = newClip();
            }
            // Ids are kept after their instances end, so the stop, pause and volume calls below
            // also meet ids that no longer play.
            ids.push_back(mixer.playClip(slot.ptr(), 0.5f, pick(3) == 0, pick(8)));
            break;
        case 2:
            // Drops the test's reference whether or not the clip is still playing; the next play
            // drawn for this slot makes a new one.
            slot = nullptr;
            break;
        case 3:
            if (!ids.empty())
            {
                mixer.stopClip(ids[static_cast<size_t>(pick(static_cast<int>(ids.size())))]);
            }
            break;
        case 4:
            if (slot)
            {
                mixer.stopClip(slot.ptr());
            }
            break;
        case 5:
            if (!ids.empty())
            {
                const int id = ids[static_cast<size_t>(pick(static_cast<int>(ids.size())))];
                mixer.pauseClip(id);
                mixer.setClipVolume(id, 0.25f);
                mixer.resumeClip(id);
            }
            break;
        case 6:
            mixer.getPlayingClipCount(pick(8));
            // The slot may be empty here, unlike in the case above that stops by clip.
            mixer.isClipPlaying(slot.ptr());
            break;
        default:
            if (pick(20) == 0)
            {
                // Drawn about once in 160 operations. This stops the pulse as well, so it is
                // started again, or its count would stand still for the rest of the test.
                mixer.stopClips();
                mixer.playClip(pulse.ptr(), 1.0f, true, 7);
            }
            break;
        }
        ++operations;
        // With this pause one second holds at most 5000 operations; on a slow machine the count of
        // 1000 decides when the loop ends.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Both peers are stopped before the count is checked and before the output they pull from is
    // released.
    fast.call("stopOutput");
    output->stopOutput();
    EXPECT_GT(pulse->reads, 50) << "the peers mixed all the while";
    EXPECT_FALSE(test::hostLog("AudioOutput.startOutput").empty());
}

} // namespace
