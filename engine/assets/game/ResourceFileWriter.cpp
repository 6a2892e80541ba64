/*
 * Collects finished chunk bodies in memory and emits them as one file on request. The typed add
 * methods let a chunk write itself into a temporary buffer, then pass the bytes to the general
 * add, which copies them, so the source chunk may change afterwards. Keeping the bodies lets write
 * put the total length ahead of the first chunk, and writing leaves the collected chunks as they
 * were.
 */
#include "game/ResourceFileWriter.h"

#include "game/CompoSpriteChunk.h"
#include "game/FontChunk.h"
#include "game/ResourceFile.h"
#include "game/SpriteSheetChunk.h"
#include "game/TextChunk.h"
#include "io/ByteArrayOutputStream.h"
#include "io/DataOutputStream.h"
#include "io/IOException.h"

namespace game
{

ResourceFileWriter::ResourceFileWriter() = default;

void ResourceFileWriter::add(const SpriteSheetChunk& chunk)
{
    io::ByteArrayOutputStream body(256);
    io::DataOutputStream out(&body);
    chunk.write(out);
    add(ResourceFile::TAG_SPRT, SpriteSheetChunk::VERSION, body.bytes().data(), body.size());
}

void ResourceFileWriter::add(const FontChunk& chunk)
{
    io::ByteArrayOutputStream body(256);
    io::DataOutputStream out(&body);
    chunk.write(out);
    add(ResourceFile::TAG_FONT, FontChunk::VERSION, body.bytes().data(), body.size());
}

void ResourceFileWriter::add(const CompoSpriteChunk& chunk, int version)
{
    // Checked before the body is written, so a refused version adds no chunk.
    if (!CompoSpriteChunk::readsVersion(version))
    {
        throw io::IOException(lang::Format("No composite sprite chunk of version {0}", version));
    }
    io::ByteArrayOutputStream body(256);
    io::DataOutputStream out(&body);
    chunk.write(out, version);
    add(ResourceFile::TAG_COMP, version, body.bytes().data(), body.size());
}

void ResourceFileWriter::add(const TextChunk& chunk)
{
    io::ByteArrayOutputStream body(256);
    io::DataOutputStream out(&body);
    chunk.write(out);
    add(ResourceFile::TAG_TEXT, TextChunk::VERSION, body.bytes().data(), body.size());
}

void ResourceFileWriter::add(int tag, int version, const void* body, int size)
{
    Chunk chunk;
    chunk.tag = tag;
    chunk.version = version;
    chunk.body.resize(size > 0 ? size : 0);
    const unsigned char* const bytes = static_cast<const unsigned char*>(body);
    for (int i = 0; i < chunk.body.size(); ++i)
    {
        chunk.body[i] = bytes[i];
    }
    m_chunks.add(chunk);
}

void ResourceFileWriter::write(io::OutputStream& target) const
{
    // Summed in 64 bits so that the total cannot wrap before it is compared with the largest
    // signed 32-bit length.
    long long length = 0;
    for (const Chunk& chunk : m_chunks)
    {
        // Tag 4, size 4 and version 2 make 10: a 20-byte body adds 30 to the length word, while
        // its own size field says 22.
        length += 10 + chunk.body.size();
    }
    if (length > 0x7FFFFFFF)
    {
        throw io::IOException(
            lang::Format("A resource file of {0} bytes is too long", static_cast<double>(length)));
    }
    io::DataOutputStream out(&target);
    out.writeInt(ResourceFile::MAGIC);
    out.writeInt(static_cast<int>(length));
    for (const Chunk& chunk : m_chunks)
    {
        out.writeInt(chunk.tag);
        out.writeInt(2 + chunk.body.size());
        out.writeShort(chunk.version);
        out.write(chunk.body.data(), chunk.body.size());
    }
}

void ResourceFileWriter::writeLegacy(io::OutputStream& target) const
{
    if (m_chunks.size() == 0)
    {
        throw io::IOException(lang::Format("A legacy resource file needs a chunk"));
    }
    const Chunk& first = m_chunks[0];
    // A text chunk of another version goes out as its raw body, like any other tag.
    if (first.tag != ResourceFile::TAG_TEXT || first.version != TextChunk::VERSION)
    {
        target.write(first.body.data(), first.body.size());
        return;
    }
    TextChunk text;
    // Only the serialised bytes were kept, so the text is parsed back before it is written in the
    // other layout.
    if (!text.read(first.body.data(), first.body.size()))
    {
        throw io::IOException(
            lang::Format("A legacy text file needs a TEXT chunk of locales, IDs and groups"));
    }
    io::DataOutputStream out(&target);
    text.writeLegacy(out);
}

void ResourceFileWriter::writeCount(io::DataOutputStream& out, int count)
{
    // 32768 would be stored as 0x8000, which reads back as -32768.
    if (count > 32767)
    {
        throw io::IOException(lang::Format("{0} records do not fit a 16-bit count", count));
    }
    out.writeShort(count);
}

} // namespace game
