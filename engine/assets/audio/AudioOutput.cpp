/*
 * Passes each call on to one implementation object and keeps no other state. Starting, stopping
 * and the master volume go to that object, while clip and track calls go straight to the mixer it
 * holds. A clip started here is addressed later by the id that playClip returned, or by its
 * pointer, which reaches every instance of that clip.
 */
#include "audio/AudioOutput.h"

#include "audio/AudioOutputImpl.h"

namespace audio
{

AudioOutput::AudioOutput(const AudioConfiguration& configuration) : m_impl(new AudioOutputImpl(configuration))
{
}

AudioOutput::~AudioOutput() = default;

bool AudioOutput::startOutput()
{
    m_impl->startOutput();
    // The result says nothing about success; isStarted reports the state.
    return false;
}

void AudioOutput::stopOutput()
{
    m_impl->stopOutput();
}

bool AudioOutput::isStarted() const
{
    return m_impl->isStarted();
}

void AudioOutput::setMasterVolume(float volume)
{
    m_impl->setMasterVolume(volume);
}

float AudioOutput::getMasterVolume() const
{
    return m_impl->getMasterVolume();
}

int AudioOutput::playClip(AudioClip* clip, float volume, bool loop, int track)
{
    // Returns -1 when the mixer refuses the clip, so callers should check before keeping the id.
    return m_impl->mixer().playClip(clip, volume, loop, track);
}

void AudioOutput::stopClip(int id)
{
    // An id that matches no instance, such as that of a clip long finished, changes nothing.
    m_impl->mixer().stopClip(id);
}

void AudioOutput::stopClip(AudioClip* clip)
{
    m_impl->mixer().stopClip(clip);
}

void AudioOutput::pauseClip(int id)
{
    m_impl->mixer().pauseClip(id);
}

void AudioOutput::pauseClip(AudioClip* clip)
{
    m_impl->mixer().pauseClip(clip);
}

void AudioOutput::resumeClip(int id)
{
    m_impl->mixer().resumeClip(id);
}

void AudioOutput::setClipVolume(int id, float volume)
{
    // Replaces the instance's own volume; the track volume is still multiplied in at each mix.
    m_impl->mixer().setClipVolume(id, volume);
}

void AudioOutput::setClipVolume(AudioClip* clip, float volume)
{
    m_impl->mixer().setClipVolume(clip, volume);
}

bool AudioOutput::isClipPlaying(int id)
{
    return m_impl->mixer().isClipPlaying(id);
}

bool AudioOutput::isClipPlaying(AudioClip* clip)
{
    return m_impl->mixer().isClipPlaying(clip);
}

void AudioOutput::stopClips()
{
    m_impl->mixer().stopClips();
}

void AudioOutput::pauseClips()
{
    m_impl->mixer().pauseClips();
}

void AudioOutput::resumeClips()
{
    m_impl->mixer().resumeClips();
}

int AudioOutput::getPlayingClipCount(int track)
{
    return m_impl->mixer().getPlayingClipCount(track);
}

float AudioOutput::getTrackVolume(int track) const
{
    return m_impl->mixer().getTrackVolume(track);
}

void AudioOutput::setTrackVolume(float volume, int track)
{
    // Clamped by the mixer, unlike clip volumes, so a track can lower its clips but not boost
    // them.
    m_impl->mixer().setTrackVolume(volume, track);
}

void AudioOutput::setClipCountLimit(int track, int limit)
{
    m_impl->mixer().setClipCountLimit(track, limit);
}

} // namespace audio
