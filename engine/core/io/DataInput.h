#pragma once

#include "lang/String.h"

namespace io
{

// The typed reader of every binary format of the engine: numbers big-endian, booleans and characters
// one byte each, strings as a big-endian 16-bit byte count followed by that many UTF-8 bytes.
// Failures raise io::IOException.
class DataInput
{
public:
    virtual int skip(int count) = 0;
    virtual int read(void* data, int size) = 0;
    // Exactly size bytes, or "Unexpected end of file in {0}.".
    virtual void readFully(void* data, int size) = 0;
    virtual bool readBoolean() = 0;
    virtual unsigned char readByte() = 0;
    virtual unsigned char readChar() = 0;
    virtual lang::String readChars(int count) = 0;
    virtual double readDouble() = 0;
    virtual float readFloat() = 0;
    virtual int readInt() = 0;
    virtual short readShort() = 0;
    virtual lang::String readUTF() = 0;
    // The bytes as they are, zero-terminated, into a buffer that must be longer than the count.
    virtual void readUTF(char* buffer, int bufferSize) = 0;

protected:
    // Readers are never deleted through this interface.
    ~DataInput() = default;
};

} // namespace io
