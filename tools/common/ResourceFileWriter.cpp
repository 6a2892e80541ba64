/*
 * Serialises game chunks into byte bodies and joins them into one output file. The typed add
 * overloads run a writeBody overload into a memory buffer and hand its bytes to the raw add, which
 * copies them into m_chunks with tag and version. Buffering gives the size fields their values
 * before the bodies go out, and keeps a chunk that throws out of the list. write then emits what
 * was added, in order, while writeLegacy looks at the first chunk alone and parses a text body
 * back before laying it out anew.
 */
#include "common/ResourceFileWriter.h"

#include "game/CompoSpriteChunk.h"
#include "game/FontChunk.h"
#include "game/ResourceFile.h"
#include "game/SpriteSheetChunk.h"
#include "game/TextChunk.h"
#include "io/ByteArrayOutputStream.h"
#include "io/DataOutputStream.h"
#include "io/IOException.h"

namespace tools
{

namespace
{

// ---- Fields

// A record count as its 16-bit field; refused past 32767, which a reader would take for none.
void writeCount(io::DataOutputStream& out, int count)
{
    if (count > 32767)
    {
        throw io::IOException(lang::Format("{0} records do not fit a 16-bit count", count));
    }
    out.writeShort(count);
}

// Writes no count, so the number of strings must be known from elsewhere: a text group takes it
// from the ID list, the legacy locale block from its leading byte.
void writeStrings(io::DataOutputStream& out, const lang::Array<lang::String>& strings)
{
    for (const lang::String& text : strings)
    {
        out.writeUTF(text);
    }
}

void writeCounted(io::DataOutputStream& out, const lang::Array<lang::String>& strings)
{
    writeCount(out, strings.size());
    writeStrings(out, strings);
}

// A sub-chunk: its tag, its body's size and the body.
void writeSubChunk(io::DataOutputStream& out, int tag, const io::ByteArrayOutputStream& body)
{
    // The size covers the body alone, without these 8 bytes of tag and size. A top-level chunk
    // differs: its size also counts its version field.
    out.writeInt(tag);
    out.writeInt(body.size());
    out.write(body.bytes().data(), body.size());
}

// ---- Chunk bodies, field by field as the readers take them

void writeBody(io::DataOutputStream& out, const game::SpriteSheetChunk& chunk)
{
    out.writeUTF(chunk.image);
    writeCount(out, chunk.sprites.size());
    for (const game::SpriteSheetChunk::Sprite& sprite : chunk.sprites)
    {
        out.writeUTF(sprite.name);
        out.writeShort(sprite.x);
        out.writeShort(sprite.y);
        out.writeShort(sprite.width);
        out.writeShort(sprite.height);
        out.writeShort(sprite.pivotX);
        out.writeShort(sprite.pivotY);
    }
}

void writeBody(io::DataOutputStream& out, const game::FontChunk& chunk)
{
    out.writeUTF(chunk.image);
    out.writeShort(chunk.leading);
    out.writeShort(chunk.tracking);
    writeCount(out, chunk.glyphs.size());
    for (const game::FontChunk::Glyph& glyph : chunk.glyphs)
    {
        out.writeShort(glyph.code);
        out.writeShort(glyph.x);
        out.writeShort(glyph.y);
        out.writeShort(glyph.width);
        out.writeShort(glyph.height);
        out.writeShort(glyph.baseline);
    }
}

void writeBody(io::DataOutputStream& out, const game::CompoSpriteChunk& chunk, int version)
{
    writeCount(out, chunk.records.size());
    for (const game::CompoSpriteChunk::Record& record : chunk.records)
    {
        out.writeUTF(record.name);
        writeCount(out, record.parts.size());
        for (const game::CompoSpriteChunk::Part& part : record.parts)
        {
            out.writeUTF(part.sprite);
            out.writeShort(part.x);
            out.writeShort(part.y);
        }
        // Version 1 has no field for extras, so writing on would drop them silently. The throw
        // leaves a half-filled buffer behind, but no chunk is added.
        if (version != 2 && record.extras.size() > 0)
        {
            throw io::IOException(lang::Format(
                "Composite sprite \"{0}\" has extra entries, which only version 2 holds", record.name));
        }
        // The count is written even when it is 0, so every version 2 record has the field after
        // its parts.
        if (version == 2)
        {
            writeCount(out, record.extras.size());
            for (const game::CompoSpriteChunk::Extra& extra : record.extras)
            {
                out.writeUTF(extra.name);
                out.writeShort(extra.a);
                out.writeShort(extra.b);
            }
        }
    }
}

void writeBody(io::DataOutputStream& out, const game::TextChunk& chunk)
{
    // Group k holds the texts of locale k. Fewer groups than locales pass here, but more would
    // leave a group without a locale, and the message below would index locales past its end.
    if (chunk.groups.size() > chunk.locales.size())
    {
        throw io::IOException(
            lang::Format("{0} text groups for {1} locales", chunk.groups.size(), chunk.locales.size()));
    }
    if (chunk.groups.size() > 0 && chunk.ids.size() == 0)
    {
        throw io::IOException(lang::Format("Text groups need at least one text ID"));
    }
    for (int k = 0; k < chunk.groups.size(); ++k)
    {
        // A "TXGP" body carries no count of its own, and its texts match the IDs by position, so a
        // group of another length could not be told apart.
        if (chunk.groups[k].size() != chunk.ids.size())
        {
            throw io::IOException(lang::Format("Text group {0} ({1}) holds {2} texts for {3} IDs", k,
                                               chunk.locales[k], chunk.groups[k].size(), chunk.ids.size()));
        }
    }
    io::ByteArrayOutputStream body(256);
    io::DataOutputStream bodyOut(&body);
    writeCounted(bodyOut, chunk.locales);
    writeSubChunk(out, game::ResourceFile::TAG_LDAT, body);
    // One buffer serves all sub-chunks in turn. Without the reset, "LIDS" would begin with the
    // bytes of "LDAT".
    body.reset();
    writeCounted(bodyOut, chunk.ids);
    writeSubChunk(out, game::ResourceFile::TAG_LIDS, body);
    for (const lang::Array<lang::String>& group : chunk.groups)
    {
        body.reset();
        writeStrings(bodyOut, group);
        writeSubChunk(out, game::ResourceFile::TAG_TXGP, body);
    }
}

void writeLegacyTexts(io::DataOutputStream& out, const game::TextChunk& chunk)
{
    // The locale count is a single byte in this layout, so 255 is the most it can hold.
    if (chunk.locales.size() > 255)
    {
        throw io::IOException(
            lang::Format("{0} locales do not fit a legacy text file", chunk.locales.size()));
    }
    if (chunk.groups.size() != chunk.locales.size())
    {
        throw io::IOException(lang::Format(
            "A legacy text file needs a text group for each of its {0} locales", chunk.locales.size()));
    }
    // The chunked form checks the groups; its sub-chunks give the sizes of the blocks.
    io::ByteArrayOutputStream chunked(256);
    io::DataOutputStream chunkedOut(&chunked);
    // Run for its exceptions: a group of the wrong length, groups without IDs or an oversized
    // count throws here, before the first byte reaches out.
    writeBody(chunkedOut, chunk);

    io::ByteArrayOutputStream block(64);
    io::DataOutputStream blockOut(&block);
    blockOut.writeByte(chunk.locales.size());
    writeStrings(blockOut, chunk.locales);
    out.writeByte(0);
    // The length includes the block's count byte, as that was written into the block too.
    out.writeInt(block.size());
    out.write(block.bytes().data(), block.size());
    writeCounted(out, chunk.ids);

    // The offsets all precede the texts in the file, so the texts gather here while the loop
    // writes the offsets straight to out.
    io::ByteArrayOutputStream texts(256);
    io::DataOutputStream textsOut(&texts);
    // With three groups of 10, 20 and 30 bytes the offsets are 4 * 2 + 0 = 8, 4 * 1 + 10 = 14 and
    // 0 + 30 = 30.
    for (int k = 0; k < chunk.groups.size(); ++k)
    {
        // From the end of this offset field: the offsets after it, then the groups before this one.
        out.writeInt(4 * (chunk.groups.size() - 1 - k) + texts.size());
        // Must follow the offset, which counts just the groups before this one.
        writeStrings(textsOut, chunk.groups[k]);
    }
    out.write(texts.bytes().data(), texts.size());
}

} // namespace

// ---- Adding chunks

ResourceFileWriter::ResourceFileWriter() = default;

void ResourceFileWriter::add(const game::SpriteSheetChunk& chunk)
{
    io::ByteArrayOutputStream body(256);
    io::DataOutputStream out(&body);
    writeBody(out, chunk);
    add(game::ResourceFile::TAG_SPRT, game::SpriteSheetChunk::VERSION, body.bytes().data(), body.size());
}

void ResourceFileWriter::add(const game::FontChunk& chunk)
{
    io::ByteArrayOutputStream body(256);
    io::DataOutputStream out(&body);
    writeBody(out, chunk);
    add(game::ResourceFile::TAG_FONT, game::FontChunk::VERSION, body.bytes().data(), body.size());
}

void ResourceFileWriter::add(const game::CompoSpriteChunk& chunk, int version)
{
    // Checked first, since writeBody would treat any version other than 2 as version 1.
    if (!game::CompoSpriteChunk::readsVersion(version))
    {
        throw io::IOException(lang::Format("No composite sprite chunk of version {0}", version));
    }
    io::ByteArrayOutputStream body(256);
    io::DataOutputStream out(&body);
    writeBody(out, chunk, version);
    add(game::ResourceFile::TAG_COMP, version, body.bytes().data(), body.size());
}

void ResourceFileWriter::add(const game::TextChunk& chunk)
{
    io::ByteArrayOutputStream body(256);
    io::DataOutputStream out(&body);
    writeBody(out, chunk);
    add(game::ResourceFile::TAG_TEXT, game::TextChunk::VERSION, body.bytes().data(), body.size());
}

void ResourceFileWriter::add(int tag, int version, const void* body, int size)
{
    Chunk chunk;
    chunk.tag = tag;
    chunk.version = version;
    // With a size of 0 or less the loop below does not run, so body is not read and may be null.
    chunk.body.resize(size > 0 ? size : 0);
    const unsigned char* const bytes = static_cast<const unsigned char*>(body);
    for (int i = 0; i < chunk.body.size(); ++i)
    {
        chunk.body[i] = bytes[i];
    }
    // The chunk owns a copy of the bytes, which the typed overloads need: their buffers end with
    // the call.
    m_chunks.add(chunk);
}

// ---- Writing the file

void ResourceFileWriter::write(io::OutputStream& target) const
{
    long long length = 0;
    for (const Chunk& chunk : m_chunks)
    {
        // The 10 bytes are tag (4), size (4) and version (2). Bodies of 6 and 20 bytes give 16 +
        // 30 = 46.
        length += 10 + chunk.body.size();
    }
    // Tested before anything is written, so a refused file leaves target untouched. The sum is a
    // long long because an int could not show that it had passed this limit.
    if (length > 0x7FFFFFFF)
    {
        throw io::IOException(
            lang::Format("A resource file of {0} bytes is too long", static_cast<double>(length)));
    }
    io::DataOutputStream out(&target);
    out.writeInt(game::ResourceFile::MAGIC);
    out.writeInt(static_cast<int>(length));
    for (const Chunk& chunk : m_chunks)
    {
        out.writeInt(chunk.tag);
        // The 2 is the version field, which belongs to the sized part; tag and size do not.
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
    // A "TEXT" chunk of another version also takes this way out, its body copied unchanged.
    if (first.tag != game::ResourceFile::TAG_TEXT || first.version != game::TextChunk::VERSION)
    {
        target.write(first.body.data(), first.body.size());
        return;
    }
    game::TextChunk text;
    // The list keeps only bytes, so the text is parsed again. This also covers a "TEXT" body given
    // to the raw add, which checks nothing.
    if (!text.read(first.body.data(), first.body.size()))
    {
        throw io::IOException(
            lang::Format("A legacy text file needs a TEXT chunk of locales, IDs and groups"));
    }
    io::DataOutputStream out(&target);
    writeLegacyTexts(out, text);
}

} // namespace tools
