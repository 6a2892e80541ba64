/*
 * Builds resource chunks in memory, writes them with ResourceFileWriter and compares the result
 * byte for byte with strings put together from text() and bigEndian(). The same writer can produce
 * the chunked form, with a header, tags and sizes, or the older legacy form, which is a bare body;
 * bytesOf() chooses between them by its flag. The other tests check the limits of the fields, and
 * that texts which could not be read back are refused with a clear message.
 */
#include "ResourceTestSupport.h"

#include "common/ResourceFileWriter.h"
#include "game/CompoSpriteChunk.h"
#include "game/FontChunk.h"
#include "game/ResourceFile.h"
#include "game/SpriteSheetChunk.h"
#include "game/TextChunk.h"
#include "io/ByteArrayOutputStream.h"
#include "io/IOException.h"
#include "support/ErrorMessage.h"

#include <gtest/gtest.h>

namespace
{

using gametest::bigEndian;
using gametest::bytesOf;

std::string text(const char* value)
{
    // A string is stored as a 2-byte length and its bytes without an ending zero: "b" becomes 00
    // 01 62.
    return bigEndian(static_cast<long long>(std::string(value).size()), 2) + value;
}

TEST(ResourceFileWriter, WritesTheHeaderAndEveryChunkBigEndian)
{
    game::SpriteSheetChunk sheet;
    sheet.image = "s.png";
    game::SpriteSheetChunk::Sprite sprite;
    sprite.name = "b";
    sprite.x = 1;
    // Negative numbers are stored in two's complement: -2 becomes FF FE and -32768 becomes 80 00.
    // The glyph's code 0xFFFE below has the same two bytes but is an unsigned value.
    sprite.y = -2;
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

    tools::ResourceFileWriter writer;
    writer.add(sheet);
    writer.add(font);
    // The record has an extra entry, which needs version 2.
    writer.add(composites, 2);
    // A chunk can also be added as raw bytes with a numeric tag; its size is then 2 for the
    // version and 3 for "xyz".
    writer.add(0x01020304, -2, "xyz", 3);

    const std::string sheetBody = text("s.png") + bigEndian(1, 2) + text("b") + bigEndian(1, 2) +
                                  bigEndian(-2, 2) + bigEndian(300, 2) + bigEndian(4, 2) + bigEndian(5, 2) +
                                  bigEndian(-32768, 2);
    // The 4 zero bytes after the code are the glyph's x and y, two 16-bit fields left at 0; the
    // height between width and baseline is 0 as well.
    const std::string fontBody = text("f.png") + bigEndian(7, 2) + bigEndian(-1, 2) + bigEndian(1, 2) +
                                 bigEndian(0xFFFE, 2) + bigEndian(0, 4) + bigEndian(9, 2) + bigEndian(0, 2) +
                                 bigEndian(8, 2);
    // Parts and extras each follow their own count, and both lists stand inside the record after
    // its name.
    const std::string compositeBody = bigEndian(1, 2) + text("c") + bigEndian(1, 2) + text("b") +
                                      bigEndian(2, 2) + bigEndian(-3, 2) + bigEndian(1, 2) + text("e") +
                                      bigEndian(4, 2) + bigEndian(5, 2);
    const std::string chunks = "SPRT" + bigEndian(2 + sheetBody.size(), 4) + bigEndian(1, 2) + sheetBody +
                               "FONT" + bigEndian(2 + fontBody.size(), 4) + bigEndian(1, 2) + fontBody +
                               "COMP" + bigEndian(2 + compositeBody.size(), 4) + bigEndian(2, 2) +
                               compositeBody + std::string("\x01\x02\x03\x04", 4) + bigEndian(5, 4) +
                               bigEndian(-2, 2) + "xyz";
    // The header's length covers the chunks but not its own 8 bytes.
    EXPECT_EQ(bytesOf(writer), "LU4M" + bigEndian(static_cast<long long>(chunks.size()), 4) + chunks);
    // The legacy form holds the body of the first chunk alone, without tag, size or version; the
    // other three chunks are left out.
    EXPECT_EQ(bytesOf(writer, true), sheetBody);
    EXPECT_EQ(writer.chunkCount(), 4);
}

TEST(ResourceFileWriter, RefusesWhatTheFieldsCannotHold)
{
    game::SpriteSheetChunk longName;
    // One byte more than a signed 16-bit length can hold. The sprite count below goes over the
    // same limit.
    longName.image = lang::String(std::string(32768, 'a').c_str());
    game::SpriteSheetChunk manySprites;
    manySprites.sprites.resize(32768);
    game::CompoSpriteChunk withExtras;
    withExtras.records.resize(1);
    withExtras.records[0].extras.resize(1);
    tools::ResourceFileWriter writer;
    EXPECT_EQ(test::errorOf<io::IOException>([&] { writer.add(longName); }),
              "String of 32768 bytes is too long for ByteArrayOutputStream.");
    EXPECT_EQ(test::errorOf<io::IOException>([&] { writer.add(manySprites); }),
              "32768 records do not fit a 16-bit count");
    // Version 1 has no place for extras, so they are refused rather than dropped. The record has
    // no name, hence the empty quotes.
    EXPECT_EQ(test::errorOf<io::IOException>([&] { writer.add(withExtras, 1); }),
              "Composite sprite \"\" has extra entries, which only version 2 holds");
    EXPECT_EQ(test::errorOf<io::IOException>([&] { writer.add(withExtras, 3); }),
              "No composite sprite chunk of version 3");
    io::ByteArrayOutputStream out(16);
    EXPECT_EQ(test::errorOf<io::IOException>([&] { writer.writeLegacy(out); }),
              "A legacy resource file needs a chunk");
    // A refused add leaves nothing behind, so the writer can still be used for the two chunks
    // below.
    EXPECT_EQ(writer.chunkCount(), 0);
    // The longest string and the largest count still fit.
    longName.image = lang::String(std::string(32767, 'a').c_str());
    manySprites.sprites.resize(32767);
    writer.add(longName);
    writer.add(manySprites);
    EXPECT_EQ(writer.chunkCount(), 2);
}

// Makes a text chunk from plain lists. Each inner list of groups is one locale's texts, in the
// order of the locales, and each text belongs to the id at the same position. Nothing is checked
// here, so the refusal test can build chunks that do not add up.
game::TextChunk textChunk(std::initializer_list<const char*> locales, std::initializer_list<const char*> ids,
                          std::initializer_list<std::initializer_list<const char*>> groups)
{
    game::TextChunk chunk;
    for (const char* locale : locales)
    {
        chunk.locales.add(locale);
    }
    for (const char* id : ids)
    {
        chunk.ids.add(id);
    }
    for (const std::initializer_list<const char*>& texts : groups)
    {
        lang::Array<lang::String> group;
        for (const char* entry : texts)
        {
            group.add(entry);
        }
        chunk.groups.add(group);
    }
    return chunk;
}

TEST(ResourceFileWriter, WritesTextsAsSubChunksAndInTheLegacyLayout)
{
    tools::ResourceFileWriter writer;
    // The last text is empty, and it must still take up its place as a length of 0.
    writer.add(textChunk({"en_EN", "de_DE"}, {"A", "BB"}, {{"one", "two"}, {"eins", ""}}));

    const std::string ldat = bigEndian(2, 2) + text("en_EN") + text("de_DE");
    const std::string lids = bigEndian(2, 2) + text("A") + text("BB");
    // A group's sub-chunk has no count of its own: how many texts to read follows from the number
    // of ids.
    const std::string english = text("one") + text("two");
    const std::string german = text("eins") + text("");
    const std::string body = "LDAT" + bigEndian(static_cast<long long>(ldat.size()), 4) + ldat + "LIDS" +
                             bigEndian(static_cast<long long>(lids.size()), 4) + lids + "TXGP" +
                             bigEndian(static_cast<long long>(english.size()), 4) + english + "TXGP" +
                             bigEndian(static_cast<long long>(german.size()), 4) + german;
    const std::string chunk = "TEXT" + bigEndian(2 + body.size(), 4) + bigEndian(1, 2) + body;
    EXPECT_EQ(bytesOf(writer), "LU4M" + bigEndian(static_cast<long long>(chunk.size()), 4) + chunk);

    // Each group offset counts from the end of its own field to the group's first text.
    const std::string block = std::string(1, '\x02') + text("en_EN") + text("de_DE");
    // The first offset is 4, as just the second offset field lies between. The second is the size
    // of the English texts, (2 + 3) + (2 + 3) = 10. The block before them is 1 + 7 + 7 = 15 bytes
    // long: a one-byte locale count and two names.
    EXPECT_EQ(bytesOf(writer, true),
              std::string(1, '\0') + bigEndian(static_cast<long long>(block.size()), 4) + block + lids +
                  bigEndian(4, 4) + bigEndian(static_cast<long long>(english.size()), 4) + english + german);

    game::TextChunk back;
    const std::string legacy = bytesOf(writer, true);
    ASSERT_TRUE(back.readLegacy(legacy.data(), static_cast<int>(legacy.size())));
    EXPECT_EQ(back.groups[1][0], "eins");
    // read() takes the body without the version, whereas readLegacy() takes the whole legacy file.
    ASSERT_TRUE(back.read(body.data(), static_cast<int>(body.size())));
    EXPECT_EQ(back.ids[1], "BB");
    // One byte less cuts into the length of the last, empty text, and the reader reports failure.
    EXPECT_FALSE(back.read(body.data(), static_cast<int>(body.size()) - 1));
}

TEST(ResourceFileWriter, RefusesTextsTheReadersCannotRead)
{
    struct Case
    {
        const char* what;
        game::TextChunk chunk;
        bool legacy;
        const char* error;
    };
    game::TextChunk manyLocales;
    // The legacy layout counts locales in one byte, so 255 is the most it can hold. Each locale
    // gets its group and text here, so that no other rule is broken.
    manyLocales.locales.resize(256);
    manyLocales.ids.add("A");
    manyLocales.groups.resize(256);
    for (lang::Array<lang::String>& group : manyLocales.groups)
    {
        group.add("a");
    }
    // Groups belong to locales by position, so there may not be more of them than locales. Fewer
    // are refused in the legacy form, which has an offset for each locale, but are accepted in the
    // chunked form, as the end of this test shows.
    const Case cases[] = {
        {"more groups than locales", textChunk({"en_EN"}, {"A"}, {{"a"}, {"b"}}), false,
         "2 text groups for 1 locales"},
        {"groups without IDs", textChunk({"en_EN"}, {}, {{}}), false,
         "Text groups need at least one text ID"},
        {"a short group", textChunk({"en_EN", "de_DE"}, {"A", "B"}, {{"a", "b"}, {"c"}}), false,
         "Text group 1 (de_DE) holds 1 texts for 2 IDs"},
        {"a legacy locale without group", textChunk({"en_EN", "de_DE"}, {"A"}, {{"a"}}), true,
         "A legacy text file needs a text group for each of its 2 locales"},
        {"too many legacy locales", manyLocales, true, "256 locales do not fit a legacy text file"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(test::errorOf<io::IOException>(
                      [&]
                      {
                          // Each case has its own writer. Adding and writing are both inside the
                          // call, so it does not matter which of them refuses the chunk.
                          tools::ResourceFileWriter writer;
                          writer.add(c.chunk);
                          bytesOf(writer, c.legacy);
                      }),
                  c.error);
    }
    // A locale past the last group is what a file may hold: its texts are simply absent.
    tools::ResourceFileWriter writer;
    writer.add(textChunk({"en_EN", "de_DE", "fr_FR"}, {"A"}, {{"a"}, {"b"}}));
    EXPECT_EQ(writer.chunkCount(), 1);
}

} // namespace
