/*
 * Tests the audio half of the resource registry end to end. Clips are created from files or from
 * memory, played through an output that a host peer records to a WAV, and the recording is
 * compared with the samples that went in. A playback test calls startOutput first, waits for its
 * instance to end, then calls recorded, which closes the output before it reads the file. Silence
 * around the sound is trimmed, so the comparison does not depend on when the peer began to pull.
 */
#include "game/Resources.h"

#include "JniRecords.h"
#include "audio/AudioClipCursor.h"
#include "audio/AudioConfiguration.h"
#include "audio/CompositeAudioClip.h"
#include "engine/assets/audio/AudioTestSupport.h"
#include "engine/assets/audio/PeerFixture.h"
#include "lang/Exception.h"
#include "support/ErrorMessage.h"
#include "support/Jvm.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>

namespace
{

using audiotest::MONO16;
using audiotest::samples16;
using audiotest::samplesOf;

// Its 16000 frames a second match the rate tone() computes for, so a generated tone needs no rate
// conversion on its way to the recording.
const audio::AudioConfiguration STEREO16 = {2, 16, 16000};

// A 440 Hz sine at 16000 frames a second, about 36 frames to a period. Frame 0 is sin(0) = 0, so
// each tone begins with a silent sample, and expected values must be trimmed with sounding() just
// like the recording.
std::vector<int> tone(int frames, int amplitude)
{
    std::vector<int> samples;
    for (int i = 0; i < frames; ++i)
    {
        samples.push_back(static_cast<int>(
            std::lround(amplitude * std::sin(2.0 * 3.14159265358979 * 440.0 * i / 16000.0))));
    }
    return samples;
}

// The sound system's registry: no context, an output whose host peer records to a WAV, and sound
// files served by the host.
class ResourcesAudioTest : public audiotest::PeerFixture
{
protected:
    // The activity object must be in place before a test makes the registry open an output or read
    // a sound file through the host. The registry gets a null context because sounds need no
    // rendering.
    void SetUp() override
    {
        PeerFixture::SetUp();
        renderer = std::make_unique<test::Renderer>(assets.path(), data.path());
        s_activityObject = renderer->object();
        sounds = new game::Resources(nullptr);
    }

    // Undoes SetUp in reverse: the registry is dropped while the activity object and the renderer
    // behind it still exist.
    void TearDown() override
    {
        sounds = nullptr;
        s_activityObject = nullptr;
        renderer.reset();
        PeerFixture::TearDown();
    }

    void startOutput()
    {
        sounds->createAudioOutput(STEREO16);
        sounds->startAudioOutput();
    }

    // Waits until the instance ends, at most 10 s.
    void waitFor(int id)
    {
        // The steady clock keeps the limit right if the system time changes. An instance that
        // never ends fails the check below instead of hanging the test run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (sounds->isAudioPlaying(id) && std::chrono::steady_clock::now() < deadline)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_FALSE(sounds->isAudioPlaying(id));
    }

    // Stops and releases the output and returns the left channel of what the peer recorded.
    std::vector<int> recorded()
    {
        // The output is stopped and released before the file is read, so the peer is no longer
        // adding to the recording.
        sounds->stopAudioOutput();
        sounds->releaseAudioOutput();
        const std::string wav = test::TempDir::read(recordingPath());
        EXPECT_GE(wav.size(), 44u);
        // The samples start after a 44-byte WAV header. A shorter file has already failed the
        // check above and gives an empty result here, since substr would throw past the end.
        const std::vector<int> both = wav.size() >= 44 ? samplesOf(wav.substr(44)) : std::vector<int>();
        std::vector<int> left;
        // Stereo samples alternate left and right, so the even indexes are the left channel.
        for (size_t i = 0; i < both.size(); i += 2)
        {
            left.push_back(both[i]);
        }
        return left;
    }

    test::TempDir assets;
    test::TempDir data;
    std::unique_ptr<test::Renderer> renderer;
    lang::Ptr<game::Resources> sounds;
};

// The sound frames of a recording, from the first that is not silent.
std::vector<int> sounding(const std::vector<int>& samples)
{
    size_t first = 0;
    while (first < samples.size() && samples[first] == 0)
    {
        ++first;
    }
    size_t last = samples.size();
    while (last > first && samples[last - 1] == 0)
    {
        --last;
    }
    return std::vector<int>(samples.begin() + static_cast<long>(first),
                            samples.begin() + static_cast<long>(last));
}

TEST_F(ResourcesAudioTest, EveryAudioOperationNamesItselfWithoutAnOutput)
{
    // Runs before any output exists. Both forms of createAudio, from a file and from memory, must
    // report the same message, and the file named here need not exist because the output is
    // checked first.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"Trying to play audio clip but no audio output has been created",
         [&] { sounds->playAudio("unknown", 1, false, 0); }},
        {"Trying to stop audio clip but no audio output has been created",
         [&] { sounds->stopAudio("unknown"); }},
        {"Trying to start audio output but no audio output has been created",
         [&] { sounds->startAudioOutput(); }},
        {"Trying to stop all audio clips but no audio output has been created",
         [&] { sounds->stopAllAudio(); }},
        {"Trying to pause all audio clips but no audio output has been created",
         [&] { sounds->pauseAllAudio(); }},
        {"Trying to resume all audio clips but no audio output has been created",
         [&] { sounds->resumeAllAudio(); }},
        {"Trying to create audio but no audio output has been created",
         [&] { sounds->createAudio("Sounds/x.wav", "x", false); }},
        {"Trying to create audio but no audio output has been created",
         [&] { sounds->createAudio("x", "ab", 2, MONO16); }},
        {"Trying to start audio input but no audio input has been created",
         [&] { sounds->startAudioInput(); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(test::errorOf<lang::Exception>(c.second), c.first);
    }
    audio::AudioInput* const input = sounds->createAudioInput(MONO16);
    EXPECT_EQ(sounds->getAudioInput(), input);
    sounds->startAudioInput();
    sounds->stopAudioInput();
    sounds->releaseAudioInput();
    EXPECT_EQ(sounds->getAudioInput(), nullptr);

    // Holding the first output in a Ptr keeps it alive after startOutput replaces it. A count of 1
    // then shows that the registry gave up its own reference.
    const lang::Ptr<audio::AudioOutput> first = sounds->createAudioOutput(STEREO16);
    startOutput();
    EXPECT_NE(sounds->getAudioOutput(), first.ptr());
    EXPECT_EQ(first->referenceCount(), 1);
    // With an output present an unknown name is no longer an error: playing it returns -1 and
    // stopping it does nothing.
    EXPECT_EQ(sounds->playAudio("unknown", 1, false, 0), -1);
    sounds->stopAudio("unknown");
    sounds->setMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(sounds->getMasterVolume(), 0.5f);
}

TEST_F(ResourcesAudioTest, AWavDecodedWholePlaysSampleForSample)
{
    const std::vector<int> beep = tone(3000, 9000);
    assets.write("Sounds/beep.wav",
                 audiotest::riff(audiotest::chunk("fmt ", audiotest::formatBody(1, 1, 16000, 16)) +
                                 audiotest::chunk("data", samples16(beep))));
    startOutput();
    audio::AudioClip* const clip = sounds->createAudio("Sounds/beep.wav", "beep", false);
    // 3000 mono frames of 2 bytes each make 6000 bytes.
    EXPECT_EQ(clip->dataSize(), 6000);
    EXPECT_EQ(sounds->getAudioClip("beep"), clip);
    const int id = sounds->playAudio("beep", 1.0f, false, 0);
    ASSERT_GE(id, 0);
    waitFor(id);
    EXPECT_EQ(sounding(recorded()), sounding(beep));
}

TEST_F(ResourcesAudioTest, AnMp3OfUnknownLengthIsDecodedWholeInBlocks)
{
    const std::string mp3 = audiotest::fixture("sine_16000_mono.mp3");
    assets.write("Sounds/tone.mp3", mp3);
    startOutput();
    audio::AudioClip* const streamed = sounds->createAudio("Sounds/tone.mp3", "streamed", true);
    // A streamed clip reports -1 because its decoded length is not known in advance.
    EXPECT_EQ(streamed->dataSize(), -1);
    std::string decoded;
    audio::AudioClipCursor cursor;
    char buffer[4096];
    // Reads the stream to its end through a cursor of the test's own, giving the reference that
    // the wholly decoded clip must match in size and in sound.
    for (int got; (got = streamed->getData(buffer, sizeof buffer, &cursor)) > 0;)
    {
        decoded.append(buffer, static_cast<size_t>(got));
    }
    audio::AudioClip* const whole = sounds->createAudio("Sounds/tone.mp3", "whole", false);
    ASSERT_EQ(whole->dataSize(), static_cast<int>(decoded.size()));
    // Guards the test's own premise: the sound must fill more than two 4096-byte buffers, or
    // decoding in several blocks would not be exercised.
    ASSERT_GT(decoded.size(), 8192u);
    const int id = sounds->playAudio("whole", 1.0f, false, 1);
    ASSERT_GE(id, 0);
    waitFor(id);
    EXPECT_EQ(sounding(recorded()), sounding(samplesOf(decoded)));
}

TEST_F(ResourcesAudioTest, AClipCreatedUnderAPlayingNameStopsTheOldOneFirst)
{
    startOutput();
    // 1600 frames last 0.1 s and hold exactly 44 periods. The clip is played looped, so it cannot
    // have ended by itself before the checks.
    const std::string loop = samples16(tone(1600, 8000));
    sounds->createAudio("music", loop.data(), static_cast<int>(loop.size()), MONO16);
    const int old = sounds->playAudio("music", 1.0f, true, 0);
    ASSERT_GE(old, 0);
    EXPECT_TRUE(sounds->isAudioPlaying("music"));
    // The replacement is a single 2-byte sample. Neither the old instance's number nor the shared
    // name may count as playing afterwards.
    sounds->createAudio("music", loop.data(), 2, MONO16);
    EXPECT_FALSE(sounds->isAudioPlaying(old));
    EXPECT_FALSE(sounds->isAudioPlaying("music"));
}

TEST_F(ResourcesAudioTest, ReleasingAPlayingClipStopsItAndTheMixerLetsItGoLater)
{
    startOutput();
    // Five seconds of sound, far longer than the two pauses below, so the clip is still playing
    // when it is released.
    const std::vector<int> longTone = tone(16000 * 5, 7000);
    const std::string pcm = samples16(longTone);
    sounds->createAudio("long", pcm.data(), static_cast<int>(pcm.size()), MONO16);
    const int id = sounds->playAudio("long", 1.0f, false, 2);
    ASSERT_GE(id, 0);
    // Let the peer pull some of it before the registry lets go.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    sounds->releaseAudio("long");
    EXPECT_EQ(sounds->getAudioClip("long"), nullptr);
    EXPECT_FALSE(sounds->isAudioPlaying(id));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The recording must hold some of the tone but not all 80000 frames, and must begin with the
    // tone's first audible sample.
    const std::vector<int> heard = sounding(recorded());
    ASSERT_GT(heard.size(), 0u);
    EXPECT_LT(heard.size(), longTone.size());
    EXPECT_EQ(heard[0], sounding(longTone)[0]);
}

TEST_F(ResourcesAudioTest, AQueuedRequestMakesAStreamedClip)
{
    assets.write("Sounds/tone.mp3", audiotest::fixture("sine_16000_mono.mp3"));
    startOutput();
    sounds->queueCreateAudio("Sounds/tone.mp3", "tone");
    sounds->loadAllQueued();
    ASSERT_NE(sounds->getAudioClip("tone"), nullptr);
    // The size of -1 tells a streamed clip from one decoded whole, so queued requests take the
    // streaming path.
    EXPECT_EQ(sounds->getAudioClip("tone")->dataSize(), -1);
    EXPECT_EQ(sounds->queueSize(), 0);
}

TEST_F(ResourcesAudioTest, AFailedDecodeKeepsThePreviousClip)
{
    assets.write("Sounds/bad.wav", "RIFF0000WAVX");
    startOutput();
    const std::string pcm = samples16(tone(800, 5000));
    audio::AudioClip* const before =
        sounds->createAudio("fx", pcm.data(), static_cast<int>(pcm.size()), MONO16);
    // Covers a file with a wrong header and then a missing file, one decoded whole and one
    // streamed. Neither may disturb the clip already filed as "fx".
    EXPECT_NE(test::errorOf<lang::Throwable>([&] { sounds->createAudio("Sounds/bad.wav", "fx", false); }),
              "no error");
    EXPECT_NE(test::errorOf<lang::Throwable>([&] { sounds->createAudio("Sounds/none.wav", "fx", true); }),
              "no error");
    EXPECT_EQ(sounds->getAudioClip("fx"), before);
    lang::Array<lang::Ptr<audio::AudioClip>> parts;
    // The same clip may appear twice in a composite, which is filed under its own name like a
    // plain clip.
    parts.add(before);
    parts.add(before);
    audio::CompositeAudioClip* const twice = sounds->createCompositeAudio("fx2", parts);
    EXPECT_EQ(sounds->getAudioClip("fx2"), twice);
}

} // namespace
