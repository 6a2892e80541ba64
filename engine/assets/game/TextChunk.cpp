#include "game/TextChunk.h"

#include "game/ResourceFile.h"
#include "game/ResourceFileWriter.h"
#include "io/ByteArrayOutputStream.h"
#include "io/DataOutputStream.h"
#include "io/IOException.h"

namespace game
{

namespace
{

void writeStrings(io::DataOutputStream& out, const lang::Array<lang::String>& strings)
{
    for (const lang::String& text : strings)
    {
        out.writeUTF(text);
    }
}

void writeCounted(io::DataOutputStream& out, const lang::Array<lang::String>& strings)
{
    ResourceFileWriter::writeCount(out, strings.size());
    writeStrings(out, strings);
}

// A sub-chunk: its tag, its body's size and the body.
void writeSubChunk(io::DataOutputStream& out, int tag, const io::ByteArrayOutputStream& body)
{
    out.writeInt(tag);
    out.writeInt(body.size());
    out.write(body.bytes().data(), body.size());
}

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
    const int end = file.available() - chunk.size;
    const int count = givenCount >= 0 ? givenCount : file.in().readShort();
    return readCounted(file.in(), count, strings) && file.available() == end;
}

} // namespace

void TextChunk::write(io::DataOutputStream& out) const
{
    if (groups.size() > locales.size())
    {
        throw io::IOException(lang::Format("{0} text groups for {1} locales", groups.size(), locales.size()));
    }
    if (groups.size() > 0 && ids.size() == 0)
    {
        throw io::IOException(lang::Format("Text groups need at least one text ID"));
    }
    for (int k = 0; k < groups.size(); ++k)
    {
        if (groups[k].size() != ids.size())
        {
            throw io::IOException(lang::Format("Text group {0} ({1}) holds {2} texts for {3} IDs", k,
                                               locales[k], groups[k].size(), ids.size()));
        }
    }
    io::ByteArrayOutputStream body(256);
    io::DataOutputStream bodyOut(&body);
    writeCounted(bodyOut, locales);
    writeSubChunk(out, ResourceFile::TAG_LDAT, body);
    body.reset();
    writeCounted(bodyOut, ids);
    writeSubChunk(out, ResourceFile::TAG_LIDS, body);
    for (const lang::Array<lang::String>& group : groups)
    {
        body.reset();
        writeStrings(bodyOut, group);
        writeSubChunk(out, ResourceFile::TAG_TXGP, body);
    }
}

void TextChunk::writeLegacy(io::DataOutputStream& out) const
{
    if (locales.size() > 255)
    {
        throw io::IOException(lang::Format("{0} locales do not fit a legacy text file", locales.size()));
    }
    if (groups.size() != locales.size())
    {
        throw io::IOException(lang::Format(
            "A legacy text file needs a text group for each of its {0} locales", locales.size()));
    }
    // The chunked form checks the groups; its sub-chunks give the sizes of the blocks.
    io::ByteArrayOutputStream chunked(256);
    io::DataOutputStream chunkedOut(&chunked);
    write(chunkedOut);

    io::ByteArrayOutputStream block(64);
    io::DataOutputStream blockOut(&block);
    blockOut.writeByte(locales.size());
    writeStrings(blockOut, locales);
    out.writeByte(0);
    out.writeInt(block.size());
    out.write(block.bytes().data(), block.size());
    writeCounted(out, ids);

    io::ByteArrayOutputStream texts(256);
    io::DataOutputStream textsOut(&texts);
    for (int k = 0; k < groups.size(); ++k)
    {
        // From the end of this offset field: the offsets after it, then the groups before this one.
        out.writeInt(4 * (groups.size() - 1 - k) + texts.size());
        writeStrings(textsOut, groups[k]);
    }
    out.write(texts.bytes().data(), texts.size());
}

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
