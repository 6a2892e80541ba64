#pragma once

#include "lang/Array.h"

namespace game
{
class CompoSpriteChunk;
class FontChunk;
class SpriteSheetChunk;
class TextChunk;
} // namespace game

namespace io
{
class OutputStream;
} // namespace io

namespace tools
{

// Builds a chunked resource file as the game's readers read it: the header and the chunks in the order
// they were added, or the first chunk alone in its legacy layout: the body of a sprite sheet or a font, or
// the legacy text layout of a "TEXT" chunk. Only the tools and the tests write these files.
class ResourceFileWriter
{
public:
    ResourceFileWriter();

    // A "SPRT" chunk of version 1; io::IOException when a string or the count does not fit its 16 bits.
    void add(const game::SpriteSheetChunk& chunk);
    // A "FONT" chunk of version 1; io::IOException when a string or the count does not fit its 16 bits.
    void add(const game::FontChunk& chunk);
    // A "COMP" chunk of version 1 or 2; io::IOException for another version, when a string or a count does
    // not fit its 16 bits, and when version 1 is asked for records with extra entries, which it cannot
    // hold.
    void add(const game::CompoSpriteChunk& chunk, int version);
    // A "TEXT" chunk of version 1: "LDAT", "LIDS", then one "TXGP" per group. Its sub-chunks run to the end
    // of the file as the text readers walk it, so it is the last chunk of a text file. io::IOException for
    // more groups than locales, a group without IDs, whose texts a reader refuses, a group whose text count
    // is not the ID count, or what its 16-bit fields cannot hold.
    void add(const game::TextChunk& chunk);
    // A chunk of any tag and version with the body as given, which follows the version field; a negative
    // size is an empty body.
    void add(int tag, int version, const void* body, int size);

    int chunkCount() const { return m_chunks.size(); }

    // The header, its length word counting the bytes after it, then every chunk.
    void write(io::OutputStream& out) const;
    // The first chunk without header, tag, size or version: its body, or for a "TEXT" chunk of version 1
    // the legacy text layout: an unused byte, the locale block's length and the block (an 8-bit count and
    // the codes), the IDs, one group offset per locale, then the groups. io::IOException without a chunk,
    // and for a text chunk not in the form this writer makes, with more than 255 locales or with a locale
    // without a group.
    void writeLegacy(io::OutputStream& out) const;

private:
    struct Chunk
    {
        int tag = 0;
        int version = 0;
        lang::Array<unsigned char> body;
    };

    lang::Array<Chunk> m_chunks;
};

} // namespace tools
