/*
 * Fills a font chunk in memory, has the resource writer serialise it into a byte stream, and saves
 * those bytes with a single write.
 */
#include "FontFile.h"

#include "common/ResourceFileWriter.h"
#include "game/FontChunk.h"
#include "io/ByteArrayOutputStream.h"

#include <fstream>

namespace bench
{

void writeFontFile(const std::string& path, const char* image, const std::string& characters, int cell,
                   const std::function<int(int)>& width, int leading)
{
    game::FontChunk chunk;
    chunk.image = image;
    chunk.leading = static_cast<short>(leading);
    for (size_t i = 0; i < characters.size(); ++i)
    {
        game::FontChunk::Glyph glyph;
        // Passes through unsigned char so that a byte above 127 is not sign-extended: 0xE9 gives
        // 233, not 65513.
        glyph.code = static_cast<unsigned short>(static_cast<unsigned char>(characters[i]));
        // The position must fit a short: with a cell of 16, index 2047 gives 32752 and is the last
        // that does.
        glyph.x = static_cast<short>(static_cast<int>(i) * cell);
        glyph.width = static_cast<short>(width(static_cast<int>(i)));
        glyph.height = 16;
        glyph.baseline = 12;
        chunk.glyphs.add(glyph);
    }
    tools::ResourceFileWriter writer;
    writer.add(chunk);
    io::ByteArrayOutputStream file(4096);
    writer.write(file);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.bytes().data()), file.size());
}

} // namespace bench
