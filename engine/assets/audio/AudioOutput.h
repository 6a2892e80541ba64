#pragma once

#include "lang/Object.h"
#include "lang/Ptr.h"

namespace audio
{

class AudioClip;
class AudioOutputImpl;
struct AudioConfiguration;

// The system's sound device: an 8-track mixer whose sum the host's Java playback object plays. Every
// operation forwards to the implementation object; the clip and track operations are the mixer's,
// with its limits and messages. Used on the render thread.
class AudioOutput : public lang::Object
{
public:
    // Throws lang::Exception for an unsupported configuration or when the Java peer cannot be made.
    explicit AudioOutput(const AudioConfiguration& configuration);
    ~AudioOutput() override;

    // Starts the mixer and the peer unless started. Always false, as the application object expects.
    bool startOutput();
    // Stops the peer and the mixer unless stopped; playing instances keep their places.
    void stopOutput();
    bool isStarted() const;

    // Stored and returned only: the mix does not apply it.
    void setMasterVolume(float volume);
    float getMasterVolume() const;

    int playClip(AudioClip* clip, float volume, bool loop, int track);
    void stopClip(int id);
    void stopClip(AudioClip* clip);
    void pauseClip(int id);
    void pauseClip(AudioClip* clip);
    void resumeClip(int id);
    void setClipVolume(int id, float volume);
    void setClipVolume(AudioClip* clip, float volume);
    bool isClipPlaying(int id);
    bool isClipPlaying(AudioClip* clip);
    void stopClips();
    void pauseClips();
    void resumeClips();
    int getPlayingClipCount(int track);
    float getTrackVolume(int track) const;
    void setTrackVolume(float volume, int track);
    void setClipCountLimit(int track, int limit);

private:
    lang::Ptr<AudioOutputImpl> m_impl;
};

} // namespace audio
