#pragma once

#include "lang/Object.h"

namespace audio
{

// The read position of one playing instance of a clip: a byte offset into the PCM data and, for a
// composite clip, the part it lies in (the offset then counts from the start of that part).
class AudioClipCursor : public lang::Object
{
public:
    AudioClipCursor() : position(0), part(0) {}

    // Back to the first byte, as a looping instance does at the end.
    void rewind()
    {
        position = 0;
        part = 0;
    }

    int position;
    int part;
};

} // namespace audio
