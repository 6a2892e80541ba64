#pragma once

#include "io/OutputStream.h"

namespace io
{

// Big-endian typed writer over another stream, which it does not own: the counterpart of
// io::DataInputStream, so that what it writes reads back with the same calls.
class DataOutputStream
{
public:
    // The target must outlive the writer.
    explicit DataOutputStream(OutputStream* target);

    void write(const void* data, int size);
    void writeByte(int value);
    // The low 16 bits.
    void writeShort(int value);
    void writeInt(int value);
    // A 16-bit byte count and the bytes as they are; io::IOException "String of {0} bytes is too long
    // for {1}." past 32767 bytes, which a reader would take for a negative count.
    void writeUTF(const lang::String& text);

private:
    OutputStream* m_target;
};

} // namespace io
