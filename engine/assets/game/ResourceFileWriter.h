#pragma once

#include "lang/Array.h"

namespace io
{
class DataOutputStream;
class OutputStream;
} // namespace io

namespace game
{

class CompoSpriteChunk;
class FontChunk;
class SpriteSheetChunk;
class TextChunk;

// Builds a chunked resource file as the readers read it: the header and the chunks in the order they
// were added, or the first chunk alone in its legacy layout: the body of a sprite sheet or a font, or
// the legacy text layout of a "TEXT" chunk.
class ResourceFileWriter
{
public:
    ResourceFileWriter();

    // A "SPRT" chunk of version 1.
    void add(const SpriteSheetChunk& chunk);
    // A "FONT" chunk of version 1.
    void add(const FontChunk& chunk);
    // A "COMP" chunk of version 1 or 2; io::IOException for another version.
    void add(const CompoSpriteChunk& chunk, int version);
    // A "TEXT" chunk of version 1. Its sub-chunks run to the end of the file as the text readers walk
    // it, so it is the last chunk of a text file. The chunk's own refusals pass.
    void add(const TextChunk& chunk);
    // A chunk of any tag and version with the body as given, which follows the version field; a negative
    // size is an empty body.
    void add(int tag, int version, const void* body, int size);

    int chunkCount() const { return m_chunks.size(); }

    // The header, its length word counting the bytes after it, then every chunk.
    void write(io::OutputStream& out) const;
    // The first chunk without header, tag, size or version: its body, or for a "TEXT" chunk of version 1
    // the legacy text layout. io::IOException without a chunk, and for a text chunk not in the form
    // TextChunk writes or that the legacy layout cannot hold.
    void writeLegacy(io::OutputStream& out) const;

    // A record count as its 16-bit field; io::IOException past 32767, which a reader would take for none.
    static void writeCount(io::DataOutputStream& out, int count);

private:
    struct Chunk
    {
        int tag = 0;
        int version = 0;
        lang::Array<unsigned char> body;
    };

    lang::Array<Chunk> m_chunks;
};

} // namespace game
