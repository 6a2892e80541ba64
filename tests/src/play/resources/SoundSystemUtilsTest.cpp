/*
 * Checks the rules for starting one-off and looping effects: where they may sound, how many are
 * tracked, and what muting or a missing output changes. Play returns a handle or -1 and enters a
 * started effect in audio.playing; an entry stays there after its clip has ended, until Update
 * removes it. PlayLooping obeys the same limits of place but adds no entry. The tests use the
 * fixture's clip store and recording, so a clip must be put before it can play.
 */
#include "play/resources/SoundSystemUtils.h"

#include "SoundFixture.h"
#include "audio/AudioOutput.h"
#include "game/Resources.h"
#include "play/resources/AudioSystemUtils.h"
#include "play/resources/GameResources.h"
#include "support/WavFormat.h"
#include "world/records/AudioId.h"

#include <string>

namespace zq
{
namespace
{

using SoundSystemUtilsTest = test::SoundFixture;

// The right limit lies between 4.41 and 4.42 and the top one between 3.12459 and 3.13; on the
// other two sides it lies at about -1. The loop takes one point just beyond each edge.
TEST_F(SoundSystemUtilsTest, EffectsPlayWithinAMetreAroundTheField)
{
    PutClip(AudioId::BalloonPop);
    EXPECT_GE(SoundSystemUtils::Play(AudioId::BalloonPop, 1.0f, Vec2{4.41f, 3.12459f}, audio), 0);
    EXPECT_EQ(audio.playing.size(), 1);
    for (const Vec2 outside : {Vec2{4.42f, 0.0f}, Vec2{0.0f, -1.01f}, Vec2{-1.01f, 0.0f}, Vec2{0.0f, 3.13f}})
    {
        EXPECT_EQ(SoundSystemUtils::Play(AudioId::BalloonPop, 1.0f, outside, audio), -1);
        EXPECT_EQ(SoundSystemUtils::PlayLooping(AudioId::BalloonPop, 1.0f, outside, audio), -1);
    }
    EXPECT_EQ(audio.playing.size(), 1) << "nothing tracked for sounds not played";
    EXPECT_EQ(audio.output->getPlayingClipCount(0), 1);
}

TEST_F(SoundSystemUtilsTest, TheTwentyFirstTrackedEffectWaitsUntilUpdateForgetsFinishedOnes)
{
    PutClip(AudioId::BookImpact);
    int last = -1;
    for (int i = 0; i < SoundSystemUtils::MaxTrackedEffects; ++i)
    {
        last = SoundSystemUtils::Play(AudioId::BookImpact, 0.1f, Vec2{1.0f, 1.0f}, audio);
        ASSERT_GE(last, 0) << i;
    }
    // The list is full, so the effect is refused with -1 and no older one is cut off.
    EXPECT_EQ(SoundSystemUtils::Play(AudioId::BookImpact, 0.1f, Vec2{1.0f, 1.0f}, audio), -1);
    EXPECT_GE(SoundSystemUtils::PlayLooping(AudioId::BookImpact, 0.1f, Vec2{1.0f, 1.0f}, audio), 0)
        << "looping sounds are not limited";
    // Stops the clip by its id, the looping one included, but leaves the list alone. The unchanged
    // size below also shows that the looping sound was never entered in it.
    SoundSystemUtils::Stop(AudioId::BookImpact);
    ASSERT_TRUE(WaitUntilFinished(last));
    EXPECT_EQ(audio.playing.size(), SoundSystemUtils::MaxTrackedEffects) << "until the update";
    SoundSystemUtils::Update(audio);
    EXPECT_EQ(audio.playing.size(), 0);
    EXPECT_GE(SoundSystemUtils::Play(AudioId::BookImpact, 0.1f, Vec2{1.0f, 1.0f}, audio), 0);
}

// Muting sets the master volume to 0 and nothing else, so a silent effect still gets a handle and
// takes one of the tracked places.
TEST_F(SoundSystemUtilsTest, MutedEffectsStillStartAndCount)
{
    PutClip(AudioId::Spring);
    AudioSystemUtils::Mute(audio);
    EXPECT_EQ(audio.masterVolume, 0.0f);
    EXPECT_GE(SoundSystemUtils::Play(AudioId::Spring, 1.0f, Vec2{0.0f, 0.0f}, audio), 0);
    EXPECT_EQ(audio.playing.size(), 1);
    AudioSystemUtils::Unmute(audio);
    EXPECT_EQ(audio.masterVolume, 1.0f);
}

TEST_F(SoundSystemUtilsTest, EffectsReachTheRecordingAndMutedOnesAreSilent)
{
    PutClip(AudioId::GoalStarPickup1);
    for (const bool muted : {false, true})
    {
        if (muted)
        {
            // The restart drops the registered clips, so the clip is put again before muting and
            // playing.
            RecordAnew("muted.wav");
            PutClip(AudioId::GoalStarPickup1);
            AudioSystemUtils::Mute(audio);
        }
        const int handle = SoundSystemUtils::Play(AudioId::GoalStarPickup1, 0.5f, Vec2{0.0f, 0.0f}, audio);
        ASSERT_GE(handle, 0);
        // The clip has to play out before the restart or shutdown, or its sound might be missing
        // from the recording.
        ASSERT_TRUE(WaitUntilFinished(handle));
    }
    // The files are read only after the output has stopped writing them. The fixture's tear-down
    // shuts down once more, which an already stopped layer has to accept.
    AudioSystemUtils::Shutdown(audio);
    EXPECT_GT(test::WavFormat::peak(test::TempDir::read(data.file("sound.wav"))), 1000);
    EXPECT_EQ(test::WavFormat::peak(test::TempDir::read(data.file("muted.wav"))), 0);
}

// With the output gone, Play and PlayLooping return -1, and Stop, Update and LoadSound must return
// without touching it.
TEST_F(SoundSystemUtilsTest, WithoutAClipStoreNothingPlaysOrIsTracked)
{
    AudioSystemUtils::Shutdown(audio);
    EXPECT_EQ(audio.output, nullptr);
    EXPECT_EQ(SoundSystemUtils::Play(AudioId::Spring, 1.0f, Vec2{0.0f, 0.0f}, audio), -1);
    EXPECT_EQ(SoundSystemUtils::PlayLooping(AudioId::Spring, 1.0f, Vec2{0.0f, 0.0f}, audio), -1);
    EXPECT_EQ(audio.playing.size(), 0);
    SoundSystemUtils::Stop(AudioId::Spring);
    SoundSystemUtils::Update(audio);
    GameResources::LoadSound();
}

TEST_F(SoundSystemUtilsTest, LoadSoundRegistersTheSeventyClipsFromTheAssetTree)
{
    const std::string tone = ToneFile();
    for (int id = AudioId::Theme; id < AudioId::Count; ++id)
    {
        // Ids up to Music belong to the music folder and the later ones to the sounds folder; a
        // clip in the wrong folder would not be found and would lower the count.
        assets.write(std::string(id <= AudioId::Music ? "Data/Music_low/" : "Data/Sounds_low/") +
                         AudioFilenames[id],
                     tone);
    }
    GameResources::LoadSound();
    int registered = 0;
    for (int id = AudioId::Theme; id < AudioId::Count; ++id)
    {
        registered += AudioSystemUtils::audioClips->getAudioClip(AudioFilenames[id]) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(registered, 70);
    EXPECT_GE(SoundSystemUtils::Play(AudioId::CrowdCheer, 1.0f, Vec2{0.0f, 0.0f}, audio), 0);
    GameResources::UnloadSound();
    EXPECT_EQ(AudioSystemUtils::audioClips->getAudioClip(AudioFilenames[AudioId::Theme]), nullptr);
    EXPECT_EQ(AudioSystemUtils::audioClips->getAudioClip(AudioFilenames[AudioId::ResultScreenStar3]),
              nullptr);
}

} // namespace
} // namespace zq
