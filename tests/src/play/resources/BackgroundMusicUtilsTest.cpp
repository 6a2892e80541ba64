#include "play/resources/BackgroundMusicUtils.h"

#include "SoundFixture.h"
#include "audio/AudioOutput.h"
#include "play/resources/AudioSystemUtils.h"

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
        for (const int id : {AudioId::Theme, AudioId::Music})
        {
            assets.write(std::string("Data/Music_low/") + AudioFilenames[id], ToneFile());
            AudioSystemUtils::Load(AudioFilenames[id], "Music_low", true);
        }
        music.enabled = true;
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
    BackgroundMusicUtils::Play(music, AudioId::Theme, audio);
    EXPECT_EQ(music.requested, AudioId::Music) << "the fading track is still the current one";
    int frames = 0;
    while (music.state == BackgroundMusic::FadingOut && frames < 1000)
    {
        BackgroundMusicUtils::Update(1.0f / 60.0f, music, audio);
        ++frames;
    }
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

TEST_F(BackgroundMusicUtilsTest, MutedMusicRunsSilentlyAndSwitchesAtOnce)
{
    AudioSystemUtils::Mute(audio);
    BackgroundMusicUtils::Play(music, AudioId::Theme, audio);
    EXPECT_EQ(audio.output->getTrackVolume(AudioId::Theme), 0.0f);
    AudioSystemUtils::Unmute(audio);
    BackgroundMusicUtils::Update(1.0f / 60.0f, music, audio);
    EXPECT_EQ(audio.output->getTrackVolume(AudioId::Theme), 1.0f) << "audible on the next update";

    AudioSystemUtils::Mute(audio);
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
