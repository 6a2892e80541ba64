/*
 * Parses a whole text body held in memory, in the chunked or the legacy layout, and accepts it
 * only if the counts, sizes and offsets agree with the bytes consumed. Both readers go in file
 * order, since the number of IDs read early on sets the number of texts in each group. Progress is
 * measured by how far available() has fallen, and an IOException on the way becomes a false
 * result.
 */
#include "game/TextChunk.h"

#include "game/ResourceFile.h"
#include "io/IOException.h"

namespace game
{

namespace
{

// False for a negative count, which the writer never makes.
bool readCounted(io::DataInput& in, int count, lang::Array<lang::String>& strings)
{
    strings = TextChunk::readStrings(in, count);
    return count >= 0;
}

// One sub-chunk of the tag whose strings fill it exactly: a count first unless the count is given.
bool readSubChunk(ResourceFile& file, int tag, int givenCount, lang::Array<lang::String>& strings)
{
    ResourceFile::Chunk chunk;
    if (!file.nextSubChunk(chunk) || chunk.tag != tag || chunk.size > file.available())
    {
        return false;
    }
    // With 100 bytes left and a size of 30, end is 70: the strings must leave exactly 70 unread.
    const int end = file.available() - chunk.size;
    const int count = givenCount >= 0 ? givenCount : file.in().readShort();
    return readCounted(file.in(), count, strings) && file.available() == end;
}

} // namespace

lang::Array<lang::String> TextChunk::readStrings(io::DataInput& in, int count)
{
    lang::Array<lang::String> strings;
    for (int i = 0; i < count; ++i)
    {
        strings.add(in.readUTF());
    }
    return strings;
}

bool TextChunk::read(const void* body, int size)
{
    ResourceFile file(body, size, "TEXT chunk");
    try
    {
        if (!readSubChunk(file, ResourceFile::TAG_LDAT, -1, locales) ||
            !readSubChunk(file, ResourceFile::TAG_LIDS, -1, ids))
        {
            return false;
        }
        groups.clear();
        while (file.available() > 0)
        {
            lang::Array<lang::String> group;
            if (!readSubChunk(file, ResourceFile::TAG_TXGP, ids.size(), group))
            {
                return false;
            }
            groups.add(group);
        }
    }
    catch (const io::IOException&)
    {
        return false;
    }
    // Fewer groups than locales are accepted, more are not. Groups without any IDs are refused
    // here, as empty ones get through the loop.
    return groups.size() <= locales.size() && (groups.size() == 0 || ids.size() > 0);
}

bool TextChunk::readLegacy(const void* data, int size)
{
    ResourceFile file(data, size, "legacy text file");
    io::DataInputStream& in = file.in();
    try
    {
        in.readByte();
        const int blockLength = in.readInt();
        const int blockStart = file.available();
        // The order of the tests matters: the codes must be consumed before their length is
        // compared, and the IDs follow the block.
        if (!readCounted(in, in.readByte(), locales) || blockStart - file.available() != blockLength ||
            !readCounted(in, in.readShort(), ids))
        {
            return false;
        }
        lang::Array<int> offsets;
        for (int k = 0; k < locales.size(); ++k)
        {
            offsets.add(in.readInt());
        }
        const int textsStart = file.available();
        groups.clear();
        for (int k = 0; k < locales.size(); ++k)
        {
            // An offset counts from just behind its own entry: with 3 locales the first must be 8,
            // for the two 4-byte entries after it.
            if (offsets[k] != 4 * (locales.size() - 1 - k) + textsStart - file.available())
            {
                return false;
            }
            lang::Array<lang::String> group;
            readCounted(in, ids.size(), group);
            groups.add(group);
        }
    }
    catch (const io::IOException&)
    {
        return false;
    }
    return file.available() == 0 && (groups.size() == 0 || ids.size() > 0);
}

} // namespace game
