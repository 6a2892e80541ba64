#pragma once

#include "lang/Array.h"
#include "lang/Mutex.h"
#include "lang/Object.h"

namespace audio
{

class AudioBufferPump;
class AudioClip;
class AudioClipCursor;

// A read-ahead ring of one clip's sound read through one cursor: a pump tops it up on its worker, and
// the mixing thread takes bytes from it, filling it itself when it runs dry. The pump, clip and cursor
// are not owned.
class AudioBuffer : public lang::Object
{
public:
    // Registers with the pump when there is one, until destruction.
    AudioBuffer(AudioBufferPump* pump, AudioClip* clip, int capacity, AudioClipCursor* cursor);
    AudioBuffer(const AudioBuffer&) = delete;
    AudioBuffer& operator=(const AudioBuffer&) = delete;
    ~AudioBuffer() override;

    // Reads the clip into the free part of the ring, unless the clip has ended.
    void fillBuffer();
    // Takes up to bytes bytes, filling first when fewer are ready and the clip has not ended; at most
    // the capacity.
    int get(void* buffer, int bytes);
    // Takes bytes the way a clip delivers them, any number at a time, and then lets the clip be read
    // again, so a looping instance that rewound its cursor gets sound again.
    int getData(void* buffer, int bytes);

private:
    AudioBufferPump* m_pump;
    int m_capacity;
    int m_filled;
    lang::Array<unsigned char> m_data;
    int m_readPosition;
    int m_writePosition;
    // The clip delivered less than asked: it is not read again until getData clears this.
    bool m_end;
    AudioClipCursor* m_cursor;
    AudioClip* m_clip;
    lang::Mutex m_mutex;
};

} // namespace audio
