/*
 * Checks the background music's switching, loudness, muting and enabling against a real audio
 * output. Play starts a track or requests another, and Update, called once per frame, carries out
 * the fade and the switch. The current track, the requested one and the state live in the music
 * record, while volumes and clip counts are read from the output, where the audio id serves as
 * track number. Loudness is measured in recorded files.
 */
#include "play/resources/BackgroundMusicUtils.h"

#include "SoundFixture.h"
#include "audio/AudioOutput.h"
#include "play/resources/AudioSystemUtils.h"
#include "play/resources/SoundSystemUtils.h"
#include "support/WavFormat.h"

#include <chrono>
#include <thread>

namespace zq
{
namespace
{

class BackgroundMusicUtilsTest : public test::SoundFixture
{
protected:
    void SetUp() override
    {
        SoundFixture::SetUp();
        PutMusic();
        // Play and Update do nothing while this is false, so it must be set before a test starts.
        music.enabled = true;
    }

    // The tone as both tracks, streamed as the game streams its music.
    void PutMusic()
    {
        for (const int id : {AudioId::Theme, AudioId::Music})
        {
            assets.write(std::string("Data/Music_low/") + AudioFilenames[id], ToneFile());
            AudioSystemUtils::Load(AudioFilenames[id], "Music_low", true);
        }
    }

    int Playing(int track) const { return audio.output->getPlayingClipCount(track); }

    BackgroundMusic music;
};

TEST_F(BackgroundMusicUtilsTest, AnotherTrackWaitsForTheFadeOutOfThePlayingOne)
{
    BackgroundMusicUtils::Play(music, AudioId::Theme, audio);
    BackgroundMusicUtils::Play(music, AudioId::Theme, audio);
    EXPECT_EQ(Playing(AudioId::Theme), 1) << "the theme once";
    EXPECT_EQ(music.state, BackgroundMusic::Playing);
    EXPECT_EQ(audio.output->getTrackVolume(AudioId::Theme), 1.0f);

    BackgroundMusicUtils::Play(music, AudioId::Music, audio);
    EXPECT_EQ(music.state, BackgroundMusic::FadingOut);
    // Asking for the theme while it fades out neither stops the fade nor replaces the waiting
    // request.
    BackgroundMusicUtils::Play(music, AudioId::Theme, audio);
    EXPECT_EQ(music.requested, AudioId::Music) << "the fading track is still the current one";
    int frames = 0;
    // The limit of 1000 frames keeps a fade that never ends from hanging the run.
    while (music.state == BackgroundMusic::FadingOut && frames < 1000)
    {
        BackgroundMusicUtils::Update(1.0f / 60.0f, music, audio);
        ++frames;
    }
    // A full fade takes 1 / 0.6 seconds, which is 100 frames at 60 a second, plus one for the
    // switch.
    EXPECT_NEAR(frames, 101, 2) << "0.6 of the volume a second, and the switch on the frame after";
    EXPECT_EQ(music.current, AudioId::Music);
    EXPECT_EQ(music.requested, AudioId::None);
    EXPECT_EQ(Playing(AudioId::Theme), 0);
    EXPECT_EQ(Playing(AudioId::Music), 1);
    EXPECT_EQ(audio.output->getTrackVolume(AudioId::Music), 1.0f);

    BackgroundMusicUtils::Stop(music, audio);
    EXPECT_EQ(music.state, BackgroundMusic::Stopped);
    EXPECT_EQ(Playing(AudioId::Music), 0);
}

TEST_F(BackgroundMusicUtilsTest, TheThemeSoundsAtThreeTenthsAndTheInGameMusicAtTwoTenthsOfTheirClip)
{
    PutClip(AudioId::Spring);
    // An effect at full volume gives the reference peak against which both tracks are measured.
    const int effect = SoundSystemUtils::Play(AudioId::Spring, 1.0f, Vec2{0.0f, 0.0f}, audio);
    ASSERT_GE(effect, 0);
    ASSERT_TRUE(WaitUntilFinished(effect));
    const char* const recordings[] = {"theme.wav", "music.wav"};
    for (const AudioId::Enum id : {AudioId::Theme, AudioId::Music})
    {
        // Subtracting the theme's id picks the file name, which relies on the music's id following
        // directly after it.
        RecordAnew(recordings[id - AudioId::Theme]);
        PutMusic();
        // A fresh record forgets the previous track. Otherwise the second request would begin a
        // fade instead of starting at once.
        music = BackgroundMusic();
        music.enabled = true;
        BackgroundMusicUtils::Play(music, id, audio);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    // The recordings are read only after the output has been shut down.
    AudioSystemUtils::Shutdown(audio);
    const float full = static_cast<float>(test::WavFormat::peak(test::TempDir::read(data.file("sound.wav"))));
    // A nearly silent reference would make the ratios below meaningless.
    ASSERT_GT(full, 1000.0f);
    EXPECT_NEAR(test::WavFormat::peak(test::TempDir::read(data.file("theme.wav"))) / full, 0.3f, 0.01f);
    EXPECT_NEAR(test::WavFormat::peak(test::TempDir::read(data.file("music.wav"))) / full, 0.2f, 0.01f);
}

TEST_F(BackgroundMusicUtilsTest, MutedMusicRunsSilentlyAndSwitchesAtOnce)
{
    AudioSystemUtils::Mute(audio);
    BackgroundMusicUtils::Play(music, AudioId::Theme, audio);
    EXPECT_EQ(audio.output->getTrackVolume(AudioId::Theme), 0.0f);
    AudioSystemUtils::Unmute(audio);
    BackgroundMusicUtils::Update(1.0f / 60.0f, music, audio);
    EXPECT_EQ(audio.output->getTrackVolume(AudioId::Theme), 1.0f) << "audible on the next update";

    AudioSystemUtils::Mute(audio);
    // This update brings the playing track to silence before the other one is requested. A single
    // further update then makes the switch, where an audible track would need about 101.
    BackgroundMusicUtils::Update(1.0f / 60.0f, music, audio);
    BackgroundMusicUtils::Play(music, AudioId::Music, audio);
    BackgroundMusicUtils::Update(1.0f / 60.0f, music, audio);
    EXPECT_EQ(music.current, AudioId::Music) << "a silent track has nothing to fade";
}

TEST_F(BackgroundMusicUtilsTest, DisabledMusicDoesNothing)
{
    music.enabled = false;
    BackgroundMusicUtils::Play(music, AudioId::Theme, audio);
    BackgroundMusicUtils::Update(1.0f / 60.0f, music, audio);
    EXPECT_EQ(music.state, BackgroundMusic::Stopped);
    EXPECT_EQ(Playing(AudioId::Theme), 0);
}

} // namespace
} // namespace zq
