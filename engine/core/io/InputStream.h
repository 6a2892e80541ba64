#pragma once

#include "lang/Object.h"
#include "lang/String.h"

namespace io
{

// Source of bytes. Streams are used by one thread at a time.
class InputStream : public lang::Object
{
public:
    enum SeekMode : int
    {
        SEEK_FROM_START = 0,
        SEEK_FROM_CURRENT = 1,
        SEEK_FROM_END = 2
    };

    ~InputStream() override = default;

    // Copies up to size bytes; 0 at the end.
    virtual int read(void* data, int size) = 0;
    // Moves forward by up to count bytes and returns how many; reads through by default.
    virtual int skip(int count);
    virtual bool seek(int offset, SeekMode mode) = 0;
    // Bytes left between the position and the end; negative when the stream cannot tell.
    virtual int available() const = 0;
    // The stream's name, for messages.
    virtual lang::String toString() const = 0;
};

} // namespace io
