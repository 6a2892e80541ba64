#pragma once

#include "lang/Ptr.h"

namespace audio
{

class AudioBuffer;
class AudioClip;
class AudioClipCursor;

// One playing sound of the mixer: its clip, its own read position and how it is to be played. The
// mixer makes and deletes instances on the render thread only, so their references are counted there.
class AudioClipInstance
{
public:
    AudioClipInstance(AudioClip* clip, float volume, bool loop, int track, int id);
    AudioClipInstance(const AudioClipInstance&) = delete;
    AudioClipInstance& operator=(const AudioClipInstance&) = delete;
    ~AudioClipInstance();

    // Reads the next bytes, from the read-ahead buffer when there is one. Once a call has read
    // something, a non-looping instance returns it; a looping one rewinds at the end and reads on
    // until the request is filled. A non-looping instance ends at the end of its clip, a looping one
    // when its clip yields nothing right after a rewind.
    int fetchData(void* buffer, int bytes);

    lang::Ptr<AudioClip> clip;
    lang::Ptr<AudioClipCursor> cursor;
    lang::Ptr<AudioBuffer> buffer;
    // As given, not clamped.
    float volume;
    int id;
    int track;
    bool loop;
    // Skipped by mixing; keeps its position.
    bool paused;
    // Finished or stopped: retired at the next mix.
    bool ended;
};

} // namespace audio
