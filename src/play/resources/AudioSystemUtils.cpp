/*
 * Runs the life of one process-wide clip store and the audio output it owns. Init must come first:
 * before it, and again after Shutdown, loading and unloading clips do nothing. Muting only changes
 * a number in the audio system, which the music update later puts onto its tracks.
 */
#include "play/resources/AudioSystemUtils.h"

#include "audio/AudioConfiguration.h"
#include "game/Resources.h"
#include "lang/Format.h"
#include "world/progress/SerializationUtils.h"

namespace zq
{

game::Resources* AudioSystemUtils::audioClips = nullptr;

namespace
{

const int Channels = 2;
const int BitsPerSample = 16;
const int HighRate = 44100;
const int LowRate = 16000;

} // namespace

void AudioSystemUtils::Init(AudioSystem& system)
{
    // A repeated Init replaces the store; on the first one this deletes null, which does nothing.
    delete audioClips;
    audioClips = new game::Resources(nullptr);
    const audio::AudioConfiguration configuration{Channels, BitsPerSample,
                                                  IsHighQualityAudio() ? HighRate : LowRate};
    system.output = audioClips->createAudioOutput(configuration);
    audioClips->startAudioOutput();
}

void AudioSystemUtils::Shutdown(AudioSystem& system)
{
    if (audioClips != nullptr)
    {
        // The output is stopped, then released, while the store that owns it still exists.
        audioClips->stopAudioOutput();
        audioClips->releaseAudioOutput();
        delete audioClips;
        audioClips = nullptr;
    }
    // The output went with the store, so keeping the pointer would leave it dangling.
    system.output = nullptr;
    system.playing.clear();
}

void AudioSystemUtils::Mute(AudioSystem& system)
{
    system.masterVolume = 0.0f;
}

void AudioSystemUtils::Unmute(AudioSystem& system)
{
    system.masterVolume = 1.0f;
}

bool AudioSystemUtils::IsHighQualityAudio()
{
    return false;
}

void AudioSystemUtils::Load(const char* name, const char* folder, bool stream)
{
    if (audioClips == nullptr)
    {
        return;
    }
    const lang::String relative = lang::Format("{0}/{1}", folder, name).format();
    // The bare name, without its folder, is the key Unload passes later.
    audioClips->createAudio(SerializationUtils::AllocPathFromBundle(relative), name, stream);
}

void AudioSystemUtils::Unload(const char* name)
{
    if (audioClips != nullptr)
    {
        audioClips->releaseAudio(name);
    }
}

} // namespace zq
