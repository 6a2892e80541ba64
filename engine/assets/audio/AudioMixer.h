#pragma once

#include "lang/Array.h"
#include "lang/Mutex.h"
#include "lang/Object.h"
#include "lang/Ptr.h"

namespace audio
{

class AudioBufferPump;
class AudioClip;
class AudioClipInstance;
struct AudioConfiguration;

// The software mixer of an audio output: the render thread plays, stops, pauses and re-volumes clips
// on 8 tracks, and the host's audio thread has it add every playing instance into each buffer it
// plays, with fixed-point gain and saturation. Clips are read as if they had the output's rate and
// width; only a mono clip is spread over both channels of a stereo output.
//
// Reference counts are plain, so only the render thread changes them: the audio thread moves ended
// instances to a retired list, and the render thread deletes those at its next call that takes the
// lock, at stop and at destruction. A clip therefore never dies on the audio thread.
class AudioMixer : public lang::Object
{
public:
    static const int TRACKS = 8;

    AudioMixer();
    ~AudioMixer() override;

    void start();
    void stop();

    // Queues a new instance and returns its id; -1 while stopped or when the track already holds its
    // limit of unfinished instances.
    int playClip(AudioClip* clip, float volume, bool loop, int track);
    void stopClip(int id);
    void stopClip(AudioClip* clip);
    void pauseClip(int id);
    void pauseClip(AudioClip* clip);
    void resumeClip(int id);
    void setClipVolume(int id, float volume);
    void setClipVolume(AudioClip* clip, float volume);
    // A paused instance counts as playing.
    bool isClipPlaying(int id);
    bool isClipPlaying(AudioClip* clip);
    void stopClips();
    void pauseClips();
    void resumeClips();

    // The track operations throw lang::Exception "Track {0} out of bounds! Range [0-7]" for a track
    // outside 0 to 7.
    int getPlayingClipCount(int track);
    float getTrackVolume(int track) const;
    // Kept within 0.0 to 1.0.
    void setTrackVolume(float volume, int track);
    // Any negative limit means none.
    void setClipCountLimit(int track, int limit);

    // Fill the buffer with the sum of every playing instance: 16-bit clips into 16-bit output, 8-bit
    // clips into 8-bit output, 8-bit clips into 16-bit output. Called on the audio thread.
    void mixUnlimited16(const AudioConfiguration& configuration, void* buffer, int bytes);
    void mixUnlimited8(const AudioConfiguration& configuration, void* buffer, int bytes);
    void mixUnlimited8to16(const AudioConfiguration& configuration, void* buffer, int bytes);

    // Moves the instances queued since the last mix to the active ones and retires the ended ones.
    void flushQueueAndRemoveEndedClips();

private:
    template <class Clip, class Output, int UNITY, int SHIFT>
    void mix(const AudioConfiguration& configuration, void* buffer, int bytes);
    template <class Match, class Change> void forEachInstance(Match match, Change change);
    template <class Match> bool anyInstance(Match match);
    void dropRetired();

    lang::Ptr<AudioBufferPump> m_pump;
    lang::Mutex m_mutex;
    float m_trackVolumes[TRACKS];
    int m_clipCountLimits[TRACKS];
    lang::Array<unsigned char> m_scratch;
    lang::Array<int> m_accumulator;
    lang::Array<AudioClipInstance*> m_active;
    lang::Array<AudioClipInstance*> m_pending;
    lang::Array<AudioClipInstance*> m_retired;
    int m_nextId;
    bool m_started;
};

} // namespace audio
