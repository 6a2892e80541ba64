#pragma once

#include "io/DataInput.h"
#include "io/FilterInputStream.h"
#include "lang/Array.h"

namespace io
{

// Big-endian typed reader over another stream, which it does not own. The typed reads are built on
// readFully, readShort and readChar, so a subclass that replaces one of them changes them all.
// A failed read leaves the bytes it consumed consumed.
class DataInputStream : public FilterInputStream, public DataInput
{
public:
    explicit DataInputStream(InputStream* source);

    int read(void* data, int size) override;
    int skip(int count) override;

    void readFully(void* data, int size) override;
    bool readBoolean() override;
    // Zero-extended when widened: 0 to 255.
    unsigned char readByte() override;
    unsigned char readChar() override;
    // Reads count characters; a zero character drops itself and the rest of its chunk of 249.
    lang::String readChars(int count) override;
    double readDouble() override;
    float readFloat() override;
    int readInt() override;
    short readShort() override;
    // Decoded as UTF-8; "Invalid UTF-8 data in {0}." for a negative count.
    lang::String readUTF() override;
    // "Too small buffer ({0}) for UTF-8 data in {1}." unless the count is below bufferSize.
    void readUTF(char* buffer, int bufferSize) override;
    // The bytes as they are, zero-terminated, in an array one longer than the count.
    void readUTF(lang::Array<char>& out);

private:
    // Reads size bytes and puts them into the host's byte order.
    void readBE(void* data, int size);
    template <class T> T readNumber();
    // The count of a string; negative counts are refused.
    int readUTFLength();

    lang::Array<char> m_scratch;
};

} // namespace io
