/*
 * Starts world sounds through the shared clip store and changes or stops them by handle through
 * the audio system's output. Play lists one-shot handles in the audio system, and Update must run
 * regularly to drop finished ones, or the list fills and further effects are refused. Loops bypass
 * that list, so whoever started one keeps its handle and stops it.
 */
#include "play/resources/SoundSystemUtils.h"

#include "audio/AudioOutput.h"
#include "game/Resources.h"
#include "play/resources/AudioSystemUtils.h"
#include "world/records/AudioId.h"

namespace zq
{

namespace
{

// The playing field with 1 m around it, in world metres.
const float FieldLeft = -1.0f;
const float FieldRight = 4.41f;
const float FieldBottom = -1.0f;
const float FieldTop = 3.12459f;

const int EffectsTrack = 0;

// Shared by all audio systems and indexed by sound id; only one-shot requests are counted.
int requestCounts[AudioId::Count] = {};

bool IsKnown(int soundId)
{
    return soundId > AudioId::None && soundId < AudioId::Count;
}

bool IsAudible(const Vec2& p)
{
    // Positions exactly on the border are still audible.
    return !(p.x < FieldLeft || p.x > FieldRight || p.y < FieldBottom || p.y > FieldTop);
}

int PlayClip(int soundId, float volume, bool loop, const AudioSystem& audio)
{
    if (AudioSystemUtils::audioClips == nullptr || !IsKnown(soundId))
    {
        return -1;
    }
    return AudioSystemUtils::audioClips->playAudio(AudioFilenames[soundId], volume * audio.masterVolume, loop,
                                                   EffectsTrack);
}

} // namespace

int SoundSystemUtils::Play(int soundId, float volume, const Vec2& position, AudioSystem& audio)
{
    // Counted before the checks below, so a request refused for distance, a full list or a missing
    // clip store still shows.
    if (IsKnown(soundId))
    {
        ++requestCounts[soundId];
    }
    if (!IsAudible(position) || audio.playing.size() >= MaxTrackedEffects ||
        AudioSystemUtils::audioClips == nullptr)
    {
        return -1;
    }
    const int handle = PlayClip(soundId, volume, false, audio);
    // Also a refused clip takes its place until the next update, so that a burst stays bounded.
    audio.playing.add(handle);
    return handle;
}

int SoundSystemUtils::PlayLooping(int soundId, float volume, const Vec2& position, AudioSystem& audio)
{
    if (!IsAudible(position))
    {
        return -1;
    }
    return PlayClip(soundId, volume, true, audio);
}

void SoundSystemUtils::SetClipVolume(int handle, float volume, AudioSystem& audio)
{
    if (audio.output != nullptr)
    {
        audio.output->setClipVolume(handle, volume);
    }
}

void SoundSystemUtils::Stop(int handle, AudioSystem& audio)
{
    if (audio.output != nullptr)
    {
        audio.output->stopClip(handle);
    }
}

void SoundSystemUtils::Stop(int soundId)
{
    if (AudioSystemUtils::audioClips != nullptr && IsKnown(soundId))
    {
        AudioSystemUtils::audioClips->stopAudio(AudioFilenames[soundId]);
    }
}

void SoundSystemUtils::Update(AudioSystem& audio)
{
    // Runs backwards because removing an entry moves up those behind it, which have been checked
    // by then.
    for (int i = audio.playing.size() - 1; i >= 0; --i)
    {
        // Without an output there is nothing to ask, so the whole list is emptied.
        if (audio.output == nullptr || !audio.output->isClipPlaying(audio.playing[i]))
        {
            audio.playing.remove(i);
        }
    }
}

int SoundSystemUtils::GetRequestCount(int soundId)
{
    return IsKnown(soundId) ? requestCounts[soundId] : 0;
}

void SoundSystemUtils::ResetRequestCounts()
{
    for (int& count : requestCounts)
    {
        count = 0;
    }
}

} // namespace zq
