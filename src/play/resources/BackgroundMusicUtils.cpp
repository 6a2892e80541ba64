/*
 * Switches between looping music tracks as a small state machine. A request in silence starts at
 * once; one made while a track plays is only recorded, and Update then lowers the volume frame by
 * frame, stops the old clip and calls Play again for the new one. While a track plays, its volume
 * is rewritten from the master volume on each update, so muting needs no restart.
 */
#include "play/resources/BackgroundMusicUtils.h"

#include "audio/AudioOutput.h"
#include "game/Resources.h"
#include "play/resources/AudioSystemUtils.h"

namespace zq
{

namespace
{

const float ThemeVolume = 0.3f;
const float MusicVolume = 0.2f;

float ClipVolume(AudioId::Enum id)
{
    return id == AudioId::Theme ? ThemeVolume : MusicVolume;
}

void SetTrackVolumes(const AudioSystem& audio)
{
    if (audio.output != nullptr)
    {
        audio.output->setTrackVolume(audio.masterVolume, AudioId::Theme);
        audio.output->setTrackVolume(audio.masterVolume, AudioId::Music);
    }
}

void StopCurrent(const BackgroundMusic& music)
{
    if (AudioSystemUtils::audioClips != nullptr && music.current != AudioId::None)
    {
        AudioSystemUtils::audioClips->stopAudio(AudioFilenames[music.current]);
    }
}

} // namespace

void BackgroundMusicUtils::Play(BackgroundMusic& music, AudioId::Enum id, AudioSystem& audio)
{
    if (!music.enabled || id == music.current)
    {
        return;
    }
    switch (music.state)
    {
    case BackgroundMusic::Playing:
        music.requested = id;
        music.state = BackgroundMusic::FadingOut;
        break;
    case BackgroundMusic::FadingOut:
        music.requested = id;
        break;
    default:
        // Keeps None and effect ids from being started as loops; without a clip store the state
        // still moves on to Playing.
        if (AudioSystemUtils::audioClips != nullptr && id > AudioId::None && id <= AudioId::Music)
        {
            AudioSystemUtils::audioClips->playAudio(AudioFilenames[id], ClipVolume(id), true, id);
        }
        SetTrackVolumes(audio);
        music.state = BackgroundMusic::Playing;
        music.current = id;
        break;
    }
}

void BackgroundMusicUtils::Stop(BackgroundMusic& music, AudioSystem&)
{
    if (!music.enabled)
    {
        return;
    }
    StopCurrent(music);
    music.state = BackgroundMusic::Stopped;
    music.current = AudioId::None;
    music.requested = AudioId::None;
}

void BackgroundMusicUtils::Update(float dt, BackgroundMusic& music, AudioSystem& audio)
{
    if (!music.enabled || music.state == BackgroundMusic::Stopped || audio.output == nullptr)
    {
        return;
    }
    if (music.state == BackgroundMusic::Playing)
    {
        SetTrackVolumes(audio);
        return;
    }
    const float volume = audio.output->getTrackVolume(music.current);
    if (volume <= 0.0f)
    {
        StopCurrent(music);
        music.state = BackgroundMusic::Stopped;
        const AudioId::Enum next = music.requested;
        music.current = AudioId::None;
        // The state is Stopped and the current track None by now, so Play starts the next track
        // directly; a request for None equals the current track and leaves silence.
        Play(music, next, audio);
        music.requested = AudioId::None;
        return;
    }
    // Linear in time: from volume 1 the Music track loses 0.2 * 2 = 0.4 a second, so frames of
    // 0.05 seconds give 0.98, then 0.96. Muted, the product is 0.
    const float faded = volume - ClipVolume(music.current) * 2.0f * dt;
    audio.output->setTrackVolume((faded > 0.0f ? faded : 0.0f) * audio.masterVolume, music.current);
}

} // namespace zq
