/*
 * Copies a whole resource into memory and walks its chunks with one shared read position. The
 * three constructors meet in the one that takes a stream, which fills m_bytes, and m_in then
 * decodes from it. Readers call readHeader first, then nextChunk, and must consume or skip each
 * body before asking for the next header.
 */
#include "game/ResourceFile.h"

#include "io/FileInputStream.h"
#include "io/PathName.h"

namespace game
{

namespace
{

// A block of memory under a name, from which the file copies its bytes with that name.
class NamedBytes : public io::ByteArrayInputStream
{
public:
    NamedBytes(const void* data, int size, const lang::String& name)
        : ByteArrayInputStream(data, size), m_name(name)
    {
    }

    lang::String toString() const override { return m_name; }
    io::InputStream& stream() { return *this; }

private:
    lang::String m_name;
};

// A temporary stream as the argument of a delegating constructor; it lives until that constructor ends.
io::InputStream& lvalue(io::InputStream&& stream)
{
    return stream;
}

} // namespace

ResourceFile::ResourceFile(const lang::String& path) : ResourceFile(lvalue(io::FileInputStream(path)), path)
{
}

ResourceFile::ResourceFile(const void* data, int size, const lang::String& path)
    : ResourceFile(NamedBytes(data, size, path).stream(), path)
{
}

// m_in reads through a pointer to m_bytes, so m_bytes has to stay declared before it.
ResourceFile::ResourceFile(io::InputStream& stream, const lang::String& path)
    : m_bytes(stream), m_in(&m_bytes), m_path(path)
{
}

lang::String ResourceFile::siblingPath(const lang::String& name) const
{
    const io::PathName directory = io::PathName(m_path).parent();
    return io::PathName(lang::String(directory.fullPath()), name).fullPath();
}

bool ResourceFile::readHeader(LengthCheck check)
{
    if (m_in.readInt() != MAGIC)
    {
        m_in.seek(0, io::InputStream::SEEK_FROM_START);
        return false;
    }
    // A length word of 0xFFFFFFFF is -1 when compared signed and passes, but 4294967295 when
    // compared unsigned and is refused.
    const int length = m_in.readInt();
    const int left = m_in.available();
    const bool tooLong = check == LENGTH_UNSIGNED
                             ? static_cast<unsigned int>(length) > static_cast<unsigned int>(left)
                             : length > left;
    if (tooLong)
    {
        lang::throwError(malformed());
    }
    return true;
}

bool ResourceFile::nextChunk(Chunk& chunk)
{
    // The size counts the 16-bit version, so 2 is the size of an empty body.
    return nextHeader(chunk, 2);
}

bool ResourceFile::nextSubChunk(Chunk& chunk)
{
    return nextHeader(chunk, 0);
}

bool ResourceFile::nextHeader(Chunk& chunk, int smallestSize)
{
    // A tail of 1 to 7 bytes is no clean end: the header reads below run into the end-of-file
    // error.
    if (m_in.available() <= 0)
    {
        return false;
    }
    chunk.tag = m_in.readInt();
    chunk.size = m_in.readInt();
    if (chunk.size < smallestSize)
    {
        lang::throwError(malformed());
    }
    return true;
}

void ResourceFile::skip(int count)
{
    m_in.skip(count);
}

io::IOException ResourceFile::malformed() const
{
    return io::IOException(lang::Format("Malformed LU4M file: {0}", m_path));
}

} // namespace game
