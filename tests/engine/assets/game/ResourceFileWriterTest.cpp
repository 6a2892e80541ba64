/*
 * Checks the resource writer byte by byte against files assembled by hand, and checks what it
 * refuses to write. The first test adds one chunk of each known kind and a raw one, then compares
 * both the full form and the legacy form with strings built from text() and bigEndian(). The
 * second goes one step past each limit, makes sure that nothing was added, and then adds the
 * largest values that fit.
 */
#include "ResourceTestSupport.h"

#include "game/CompoSpriteChunk.h"
#include "game/FontChunk.h"
#include "game/ResourceFile.h"
#include "game/ResourceFileWriter.h"
#include "game/SpriteSheetChunk.h"
#include "io/ByteArrayOutputStream.h"
#include "io/IOException.h"
#include "support/ErrorMessage.h"

#include <gtest/gtest.h>

namespace
{

using gametest::bigEndian;
using gametest::bytesOf;

// A string as the file holds it: a two-byte count of bytes, then the bytes with no terminator.
std::string text(const char* value)
{
    return bigEndian(static_cast<long long>(std::string(value).size()), 2) + value;
}

TEST(ResourceFileWriter, WritesTheHeaderAndEveryChunkBigEndian)
{
    game::SpriteSheetChunk sheet;
    sheet.image = "s.png";
    game::SpriteSheetChunk::Sprite sprite;
    sprite.name = "b";
    sprite.x = 1;
    sprite.y = -2;
    // 300 needs both bytes (0x01 0x2C), so a wrong byte order shows. The negative values, down to
    // the 16-bit minimum, check the sign.
    sprite.width = 300;
    sprite.height = 4;
    sprite.pivotX = 5;
    sprite.pivotY = -32768;
    sheet.sprites.add(sprite);
    game::FontChunk font;
    font.image = "f.png";
    font.leading = 7;
    font.tracking = -1;
    game::FontChunk::Glyph glyph;
    glyph.code = 0xFFFE;
    glyph.width = 9;
    glyph.baseline = 8;
    font.glyphs.add(glyph);
    game::CompoSpriteChunk composites;
    game::CompoSpriteChunk::Record record;
    record.name = "c";
    game::CompoSpriteChunk::Part part;
    part.sprite = "b";
    part.x = 2;
    part.y = -3;
    record.parts.add(part);
    game::CompoSpriteChunk::Extra extra;
    extra.name = "e";
    extra.a = 4;
    extra.b = 5;
    record.extras.add(extra);
    composites.records.add(record);

    game::ResourceFileWriter writer;
    writer.add(sheet);
    writer.add(font);
    writer.add(composites, 2);
    writer.add(0x01020304, -2, "xyz", 3);

    const std::string sheetBody = text("s.png") + bigEndian(1, 2) + text("b") + bigEndian(1, 2) +
                                  bigEndian(-2, 2) + bigEndian(300, 2) + bigEndian(4, 2) + bigEndian(5, 2) +
                                  bigEndian(-32768, 2);
    // The glyph's x, y and height were left unset and are written as zeros, x and y here as one
    // four-byte zero.
    const std::string fontBody = text("f.png") + bigEndian(7, 2) + bigEndian(-1, 2) + bigEndian(1, 2) +
                                 bigEndian(0xFFFE, 2) + bigEndian(0, 4) + bigEndian(9, 2) + bigEndian(0, 2) +
                                 bigEndian(8, 2);
    const std::string compositeBody = bigEndian(1, 2) + text("c") + bigEndian(1, 2) + text("b") +
                                      bigEndian(2, 2) + bigEndian(-3, 2) + bigEndian(1, 2) + text("e") +
                                      bigEndian(4, 2) + bigEndian(5, 2);
    // Each size is the body plus two version bytes: 24 + 2 for the sheet, 25 + 2 for the font, 23
    // + 2 for the composites and 3 + 2 for the raw chunk. With eight bytes of tag and size apiece,
    // the header's length comes to 34 + 35 + 33 + 13 = 115.
    const std::string chunks = "SPRT" + bigEndian(2 + sheetBody.size(), 4) + bigEndian(1, 2) + sheetBody +
                               "FONT" + bigEndian(2 + fontBody.size(), 4) + bigEndian(1, 2) + fontBody +
                               "COMP" + bigEndian(2 + compositeBody.size(), 4) + bigEndian(2, 2) +
                               compositeBody + std::string("\x01\x02\x03\x04", 4) + bigEndian(5, 4) +
                               bigEndian(-2, 2) + "xyz";
    EXPECT_EQ(bytesOf(writer), "LU4M" + bigEndian(static_cast<long long>(chunks.size()), 4) + chunks);
    // Of the four chunks, the legacy form keeps just the first one's body.
    EXPECT_EQ(bytesOf(writer, true), sheetBody);
    EXPECT_EQ(writer.chunkCount(), 4);
}

TEST(ResourceFileWriter, RefusesWhatTheFieldsCannotHold)
{
    game::SpriteSheetChunk longName;
    // Lengths and counts are signed 16-bit fields, so 32768 is the first value that does not fit.
    longName.image = lang::String(std::string(32768, 'a').c_str());
    game::SpriteSheetChunk manySprites;
    manySprites.sprites.resize(32768);
    game::CompoSpriteChunk withExtras;
    withExtras.records.resize(1);
    withExtras.records[0].extras.resize(1);
    game::ResourceFileWriter writer;
    EXPECT_EQ(test::errorOf<io::IOException>([&] { writer.add(longName); }),
              "String of 32768 bytes is too long for ByteArrayOutputStream.");
    EXPECT_EQ(test::errorOf<io::IOException>([&] { writer.add(manySprites); }),
              "32768 records do not fit a 16-bit count");
    // The record has no name, hence the empty quotes in the message. Version 1 has no place for
    // extras, so they are refused rather than dropped.
    EXPECT_EQ(test::errorOf<io::IOException>([&] { writer.add(withExtras, 1); }),
              "Composite sprite \"\" has extra entries, which only version 2 holds");
    EXPECT_EQ(test::errorOf<io::IOException>([&] { writer.add(withExtras, 3); }),
              "No composite sprite chunk of version 3");
    io::ByteArrayOutputStream out(16);
    EXPECT_EQ(test::errorOf<io::IOException>([&] { writer.writeLegacy(out); }),
              "A legacy resource file needs a chunk");
    // The failed adds must leave no partial chunk behind, as the same writer is used again below.
    EXPECT_EQ(writer.chunkCount(), 0);
    // The longest string and the largest count still fit.
    longName.image = lang::String(std::string(32767, 'a').c_str());
    manySprites.sprites.resize(32767);
    writer.add(longName);
    writer.add(manySprites);
    EXPECT_EQ(writer.chunkCount(), 2);
}

} // namespace
