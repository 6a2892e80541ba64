#pragma once

#include "io/ByteArrayInputStream.h"
#include "io/DataInputStream.h"
#include "io/IOException.h"
#include "lang/String.h"

namespace game
{

// A chunked resource file held whole in memory, and the header check and chunk walk that every
// resource reader shares. All numbers are big-endian: the magic "LU4M", a length word (the bytes after
// the header), then chunks of a tag, a size (the bytes after the size field) and a 16-bit version. A
// file without the magic is in a reader's legacy layout.
class ResourceFile
{
public:
    static const int MAGIC = 0x4C55344D;
    static const int TAG_SPRT = 0x53505254;
    static const int TAG_FONT = 0x464F4E54;
    static const int TAG_COMP = 0x434F4D50;
    static const int TAG_TEXT = 0x54455854;
    static const int TAG_LDAT = 0x4C444154;
    static const int TAG_LIDS = 0x4C494453;
    static const int TAG_TXGP = 0x54584750;

    // How the header's length word is compared with the bytes after the header.
    enum LengthCheck
    {
        LENGTH_UNSIGNED,
        LENGTH_SIGNED
    };

    // The tag and size of a chunk or sub-chunk.
    struct Chunk
    {
        int tag;
        int size;
    };

    // The asset at path, read whole through io::FileInputStream, whose error passes when it cannot be read.
    explicit ResourceFile(const lang::String& path);
    // A copy of the bytes, which messages name by path.
    ResourceFile(const void* data, int size, const lang::String& path);
    // Every byte left in the stream; messages name the stream, and path is the file's for what lies beside
    // it.
    ResourceFile(io::InputStream& stream, const lang::String& path);
    ResourceFile(const ResourceFile&) = delete;
    ResourceFile& operator=(const ResourceFile&) = delete;

    const lang::String& path() const { return m_path; }
    // The reader at the current position. Reads past the end throw the stream's end-of-file error.
    io::DataInputStream& in() { return m_in; }
    int available() const { return m_in.available(); }
    // The path of a file named relative to the directory that holds this one.
    lang::String siblingPath(const lang::String& name) const;

    // Reads the first word. With the magic, checks the length word against the bytes left, as the check
    // says, and returns true; without it, goes back to the start for the legacy layout and returns false.
    bool readHeader(LengthCheck check);
    // The header of the next chunk or sub-chunk; false at the end of the data. Sizes below 2 (negative
    // ones among them) are refused, so the walk never moves backwards.
    bool nextChunk(Chunk& chunk);
    // The header of the next sub-chunk of a "TEXT" chunk, which has no version, so only negative sizes
    // are refused.
    bool nextSubChunk(Chunk& chunk);
    // Moves forward by count bytes, at most to the end.
    void skip(int count);

    // A reader's chunk loop after the header: each chunk of the tag hands its version to readBody,
    // which reads the body and returns true, or returns false for a version it does not read, whose rest
    // is then skipped. A body read goes on right after its last field. Chunks of other tags are skipped.
    template <class ReadBody> void forEachChunk(int tag, ReadBody readBody)
    {
        Chunk chunk;
        while (nextChunk(chunk))
        {
            if (chunk.tag != tag)
            {
                skip(chunk.size);
            }
            else if (!readBody(static_cast<int>(m_in.readShort())))
            {
                skip(chunk.size - 2);
            }
        }
    }

    // The walk of the sheet and font readers, whose legacy file is one body of the version they read:
    // the header with its length compared unsigned, then readBody once for a legacy file and once for
    // each chunk of the tag and version otherwise.
    template <class ReadBody> void forEachBody(int tag, int version, ReadBody readBody)
    {
        if (!readHeader(LENGTH_UNSIGNED))
        {
            readBody();
            return;
        }
        forEachChunk(tag,
                     [&](int chunkVersion)
                     {
                         if (chunkVersion != version)
                         {
                             return false;
                         }
                         readBody();
                         return true;
                     });
    }

    // io::IOException "Malformed LU4M file: {0}" with the path.
    io::IOException malformed() const;

private:
    bool nextHeader(Chunk& chunk, int smallestSize);

    io::ByteArrayInputStream m_bytes;
    io::DataInputStream m_in;
    lang::String m_path;
};

} // namespace game
