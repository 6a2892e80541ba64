/*
 * Turns the bytes of the wrapped stream into typed values. Multi-byte numbers go through
 * readNumber and readBE, single bytes through readChar, and both end in readFully, which throws
 * unless the full size arrives. Strings first take their count from readUTFLength and then their
 * bytes in one block. The reads pass through FilterInputStream, so its byte count covers them too.
 */
#include "io/DataInputStream.h"

#include "io/IOException.h"
#include "lang/UTFConverter.h"

#include <algorithm>
#include <cstring>

namespace io
{

namespace
{

// readChars moves its characters into the result through a buffer of this many.
const int CHARS_CHUNK = 249;

// Looks at the first byte in memory of the int 1, which is 1 only where the lowest byte comes
// first.
bool hostIsLittleEndian()
{
    const int one = 1;
    unsigned char first = 0;
    std::memcpy(&first, &one, 1);
    return first == 1;
}

} // namespace

DataInputStream::DataInputStream(InputStream* source) : FilterInputStream(source) {}

// Both base classes declare read, and FilterInputStream's version does not implement the pure one
// of DataInput. This override serves both and keeps calls unambiguous; skip does the same.
int DataInputStream::read(void* data, int size)
{
    return FilterInputStream::read(data, size);
}

int DataInputStream::skip(int count)
{
    return FilterInputStream::skip(count);
}

void DataInputStream::readFully(void* data, int size)
{
    if (FilterInputStream::read(data, size) != size)
    {
        throw IOException(lang::Format("Unexpected end of file in {0}.", toString()));
    }
}

void DataInputStream::readBE(void* data, int size)
{
    readFully(data, size);
    if (hostIsLittleEndian())
    {
        unsigned char* const bytes = static_cast<unsigned char*>(data);
        // The stream has the highest byte first, so 00 00 01 02 becomes 02 01 00 00 in memory,
        // which a little-endian host reads as 258.
        std::reverse(bytes, bytes + size);
    }
}

// The size of T decides how many bytes are consumed, so changing the type changes the format that
// is read.
template <class T> T DataInputStream::readNumber()
{
    T value = 0;
    readBE(&value, sizeof value);
    return value;
}

bool DataInputStream::readBoolean()
{
    return readChar() != 0;
}

unsigned char DataInputStream::readByte()
{
    return readChar();
}

unsigned char DataInputStream::readChar()
{
    unsigned char value = 0;
    readFully(&value, 1);
    return value;
}

lang::String DataInputStream::readChars(int count)
{
    lang::String text;
    char chunk[256];
    int inChunk = 0;
    for (int i = 0; i < count; ++i)
    {
        chunk[inChunk++] = static_cast<char>(readChar());
        // The second condition flushes the last, partly filled chunk: a count of 300 appends at i
        // = 248 and again, with 51 characters, at i = 299.
        if (inChunk == CHARS_CHUNK || i == count - 1)
        {
            chunk[inChunk] = 0;
            text.append(chunk, static_cast<unsigned>(std::strlen(chunk)));
            inChunk = 0;
        }
    }
    return text;
}

double DataInputStream::readDouble()
{
    return readNumber<double>();
}

float DataInputStream::readFloat()
{
    return readNumber<float>();
}

int DataInputStream::readInt()
{
    return readNumber<int>();
}

short DataInputStream::readShort()
{
    return readNumber<short>();
}

int DataInputStream::readUTFLength()
{
    // The count is signed, so the bytes 80 00 arrive as -32768 and are refused below.
    const int count = readShort();
    if (count < 0)
    {
        throw IOException(lang::Format("Invalid UTF-8 data in {0}.", toString()));
    }
    return count;
}

lang::String DataInputStream::readUTF()
{
    const int count = readUTFLength();
    if (count == 0)
    {
        return lang::String();
    }
    m_scratch.resize(count + 1);
    readFully(m_scratch.data(), count);
    return lang::String(m_scratch.data(), count, lang::UTFConverter(lang::UTFConverter::ENCODING_UTF8));
}

void DataInputStream::readUTF(char* buffer, int bufferSize)
{
    const int count = readUTFLength();
    // Equality is refused as well, since the terminator needs a byte of its own: 7 bytes of text
    // need a buffer of 8. The check comes before any text is stored.
    if (count >= bufferSize)
    {
        throw IOException(
            lang::Format("Too small buffer ({0}) for UTF-8 data in {1}.", bufferSize, toString()));
    }
    readFully(buffer, count);
    buffer[count] = 0;
}

void DataInputStream::readUTF(lang::Array<char>& out)
{
    const int count = readUTFLength();
    out.resize(count + 1);
    readFully(out.data(), count);
    out[count] = 0;
}

} // namespace io
