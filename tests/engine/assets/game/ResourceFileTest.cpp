/*
 * Feeds the sheet, font and composite readers whole, foreign, damaged and cut-off files and checks
 * what they load or which message they throw. Well-formed files come from the resource writer, and
 * broken ones are put together from header() and rawChunk(), whose length and size fields can lie.
 * The sheetError, fontError and compositeError helpers turn a load into a string, so that one
 * table can hold both refusals and successes. Images are served by a recording context, whose list
 * of names shows which of them a reader asked for.
 */
#include "ResourceTestSupport.h"

#include "game/BitmapFont.h"
#include "game/CompoSpriteSet.h"
#include "game/FontChunk.h"
#include "game/ResourceFile.h"
#include "game/SpriteSheet.h"
#include "game/SpriteSheetChunk.h"
#include "support/ErrorMessage.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using gametest::bigEndian;
using gametest::bytesOf;

// A sheet over the image with one sprite of the name.
game::SpriteSheetChunk sheetChunk(const char* image, const char* sprite)
{
    // Six different numbers, so that a reader that swaps two fields is caught by the checks on
    // position and pivot.
    return gametest::sheetChunk(image, {gametest::spriteRecord(sprite, 1, 2, 3, 4, 5, 6)});
}

game::FontChunk fontChunk()
{
    game::FontChunk chunk;
    chunk.image = "font.png";
    game::FontChunk::Glyph glyph;
    glyph.code = 'A';
    glyph.width = 10;
    glyph.height = 12;
    glyph.baseline = 9;
    chunk.glyphs.add(glyph);
    return chunk;
}

// A sprite-sheet body as a file holds it, without the chunk around it.
std::string sheetBody(const char* image, const char* sprite)
{
    tools::ResourceFileWriter writer;
    writer.add(sheetChunk(image, sprite));
    // The writer's legacy form is the bare body, without magic, tag, size or version.
    return bytesOf(writer, true);
}

// A chunk as bytes, with the size field as given rather than as the body needs.
std::string rawChunk(const char* tag, long long size, const std::string& rest)
{
    // The size counts the two version bytes that open rest, so an honest value is 2 + the body's
    // length. The tag must have at least four characters.
    return std::string(tag, 4) + bigEndian(size, 4) + rest;
}

// The eight bytes that open a file: the magic and the count of bytes that follow. Tests that need
// only the chunks cut these off with substr(8).
std::string header(long long length)
{
    return "LU4M" + bigEndian(length, 4);
}

class ResourceFileTest : public gametest::ResourceTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, as the images are written through it. Their sizes differ,
        // so a sheet's width tells which image it got.
        ResourceTest::SetUp();
        putImage("res/sheet.png", 64, 32);
        putImage("res/other.png", 128, 16);
        putImage("res/font.png", 64, 64);
    }

    // The message of what reading the file throws with each reader, or "no error".
    std::string sheetError(const std::string& path)
    {
        // The temporary Ptr owns the sheet and drops it at once; only what the constructor throws
        // matters here.
        return test::errorOf<lang::Throwable>(
            [&] { lang::Ptr<game::SpriteSheet>(new game::SpriteSheet(&context, path.c_str())); });
    }
    std::string fontError(const std::string& path)
    {
        return test::errorOf<lang::Throwable>(
            [&] { lang::Ptr<game::BitmapFont>(new game::BitmapFont(&context, path.c_str())); });
    }
    std::string compositeError(const std::string& path)
    {
        return test::errorOf<lang::Throwable>(
            [&] { lang::Ptr<game::CompoSpriteSet>(new game::CompoSpriteSet(path.c_str(), nullptr)); });
    }
};

TEST_F(ResourceFileTest, FileWithoutMagicIsOneSpriteSheetBody)
{
    tools::ResourceFileWriter writer;
    writer.add(sheetChunk("sheet.png", "ball"));
    const lang::Ptr<game::SpriteSheet> sheet =
        new game::SpriteSheet(&context, put("res/ball.dat", writer, true).c_str());
    // The name in the file is "sheet.png"; the directory comes from the path of the data file.
    ASSERT_EQ(context.images, std::vector<std::string>{"res/sheet.png"});
    EXPECT_EQ(sheet->getWidth(), 64);
    const game::Sprite* const ball = sheet->getSprite("ball");
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->getPositionInSheetX(), 1);
    EXPECT_EQ(ball->getPivotY(), 6);
}

TEST_F(ResourceFileTest, FileOfOnlyForeignChunksGivesEmptySheet)
{
    tools::ResourceFileWriter writer;
    writer.add(fontChunk());
    // The length is passed explicitly because the body is all zero bytes, which a string function
    // would take for an empty text.
    writer.add(game::ResourceFile::TAG_TEXT, 1, "\0\0\0\0", 4);
    const lang::Ptr<game::SpriteSheet> sheet =
        new game::SpriteSheet(&context, put("res/font.dat", writer).c_str());
    EXPECT_EQ(sheet->getImage(), nullptr);
    EXPECT_EQ(sheet->getSprites().size(), 0);
    // The font chunk names an image too, but a sheet reader that skips the chunk must not load it.
    EXPECT_TRUE(context.images.empty());
}

TEST_F(ResourceFileTest, ChunkOfVersionTheReaderLacksIsSkippedWhole)
{
    tools::ResourceFileWriter writer;
    // A body that would read as a sheet with a sprite if it were taken for version 1.
    const std::string unread = sheetBody("other.png", "ghost");
    // The reader has to step over this body by its size to find the next chunk. Taking it for
    // version 1 would load other.png and add "ghost".
    writer.add(game::ResourceFile::TAG_SPRT, 2, unread.data(), static_cast<int>(unread.size()));
    writer.add(sheetChunk("sheet.png", "ball"));
    const lang::Ptr<game::SpriteSheet> sheet =
        new game::SpriteSheet(&context, put("res/two.dat", writer).c_str());
    EXPECT_EQ(context.images, std::vector<std::string>{"res/sheet.png"});
    EXPECT_NE(sheet->getSprite("ball"), nullptr);
    EXPECT_EQ(sheet->getSprite("ghost"), nullptr);
}

TEST_F(ResourceFileTest, LengthWordIsCheckedAgainstTheRestOfTheFile)
{
    tools::ResourceFileWriter sheetWriter;
    sheetWriter.add(sheetChunk("sheet.png", "ball"));
    tools::ResourceFileWriter fontWriter;
    fontWriter.add(fontChunk());
    tools::ResourceFileWriter emptyWriter;
    // Without their own header, so that each case can put a different length word in front of the
    // same chunks.
    const std::string sheetChunks = bytesOf(sheetWriter).substr(8);
    const std::string fontChunks = bytesOf(fontWriter).substr(8);
    const long long sheetRest = static_cast<long long>(sheetChunks.size());
    const long long fontRest = static_cast<long long>(fontChunks.size());

    struct Case
    {
        const char* what;
        std::string sheetFile;
        std::string fontFile;
        std::string compositeFile;
        bool refused;
    };
    // Only a length greater than what follows is refused. The top-bit cases check that the word is
    // not taken as signed: 0x80000000 would then be negative and pass as smaller than the rest.
    // The composite files are bare headers, so a length of 1 is already too much.
    const Case cases[] = {
        {"one past the data", header(sheetRest + 1) + sheetChunks, header(fontRest + 1) + fontChunks,
         header(1), true},
        {"top bit set", header(0x80000000LL) + sheetChunks, header(0x80000000LL) + fontChunks,
         header(0xFFFFFFFFLL), true},
        {"exact", header(sheetRest) + sheetChunks, header(fontRest) + fontChunks, header(0), false},
        // The chunks after the declared length are still read.
        {"shorter", header(0) + sheetChunks, header(0) + fontChunks, header(0), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string sheet = putBytes("res/s.dat", c.sheetFile);
        const std::string font = putBytes("res/f.dat", c.fontFile);
        const std::string composite = putBytes("res/c.dat", c.compositeFile);
        EXPECT_EQ(sheetError(sheet), c.refused ? "Malformed LU4M file: res/s.dat" : "no error");
        EXPECT_EQ(fontError(font), c.refused ? "Malformed LU4M file: res/f.dat" : "no error");
        EXPECT_EQ(compositeError(composite), c.refused ? "Malformed LU4M file: res/c.dat" : "no error");
    }
    const lang::Ptr<game::SpriteSheet> sheet =
        new game::SpriteSheet(&context, putBytes("res/s.dat", header(0) + sheetChunks).c_str());
    // Not failing is not enough for a length of 0: the sprite must have been read from the chunks
    // behind it.
    EXPECT_NE(sheet->getSprite("ball"), nullptr);
}

TEST_F(ResourceFileTest, ChunkSizesBelowTwoAreRefusedAndSkipsEndAtTheEnd)
{
    const std::string version1 = bigEndian(1, 2);
    const std::string body = sheetBody("sheet.png", "ball");
    struct Case
    {
        const char* what;
        std::string chunks;
        const char* error;
    };
    // A size includes its two version bytes, so 2 is the least that makes sense, and less would
    // leave the walk inside the chunk or move it backwards. The last two cases claim far more than
    // the 6 and 5 bytes that follow their size fields, yet the good sheet before them is kept.
    const Case cases[] = {
        {"negative size", rawChunk("TEXT", -8, version1), "Malformed LU4M file: res/c.dat"},
        {"size 0", rawChunk("TEXT", 0, ""), "Malformed LU4M file: res/c.dat"},
        {"size 1 of the reader's tag", rawChunk("SPRT", 1, version1 + body),
         "Malformed LU4M file: res/c.dat"},
        {"negative size after a good chunk",
         rawChunk("SPRT", 2 + body.size(), version1 + body) + rawChunk("FONT", -1, ""),
         "Malformed LU4M file: res/c.dat"},
        // A foreign chunk that claims more than is left ends the walk, whatever its size would skip.
        {"skip past the end",
         rawChunk("SPRT", 2 + body.size(), version1 + body) + rawChunk("TEXT", 0x7FFFFFFF, version1 + "more"),
         "no error"},
        {"version skip past the end",
         rawChunk("SPRT", 2 + body.size(), version1 + body) + rawChunk("SPRT", 1000, bigEndian(7, 2) + "xyz"),
         "no error"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The length word is 0, which passes the length check, so an error can come only from the
        // walk over the chunks.
        const std::string path = putBytes("res/c.dat", header(0) + c.chunks);
        EXPECT_EQ(sheetError(path), c.error);
    }
}

TEST_F(ResourceFileTest, TruncatedFilesAreRefusedWhereverTheyEnd)
{
    tools::ResourceFileWriter writer;
    writer.add(sheetChunk("sheet.png", "ball"));
    writer.add(sheetChunk("other.png", "rim"));
    const std::string whole = bytesOf(writer);
    const std::string legacy = bytesOf(writer, true);
    // Starts with an empty file and stops one byte short of the whole one. From cut 8 on the
    // length word is complete and promises more than the file holds.
    for (size_t cut = 0; cut < whole.size(); ++cut)
    {
        SCOPED_TRACE(cut);
        const std::string error = sheetError(putBytes("res/cut.dat", whole.substr(0, cut)));
        // Inside the header's length the length check speaks first.
        EXPECT_TRUE(error == "Unexpected end of file in res/cut.dat." ||
                    error == "Malformed LU4M file: res/cut.dat")
            << error;
    }
    // The legacy form has no length word to check, so each cut has to be noticed by the read that
    // runs out of bytes.
    for (size_t cut = 0; cut < legacy.size(); ++cut)
    {
        SCOPED_TRACE(cut);
        EXPECT_EQ(sheetError(putBytes("res/cut.dat", legacy.substr(0, cut))),
                  "Unexpected end of file in res/cut.dat.");
    }
    // The bytes 0xFF 0xFF are not the magic, so the file is read as a legacy body whose first
    // field, the image name, has length -1.
    const std::string negativeName = bigEndian(-1, 2) + "name";
    EXPECT_EQ(sheetError(putBytes("res/bad.dat", negativeName)), "Invalid UTF-8 data in res/bad.dat.");
}

TEST_F(ResourceFileTest, MissingAssetsPassTheStreamError)
{
    EXPECT_EQ(sheetError("res/none.dat"), "Failed to open res/none.dat");
    tools::ResourceFileWriter writer;
    writer.add(sheetChunk("missing.png", "ball"));
    // The data file itself opens here; the error names the image, with the directory already in
    // front.
    EXPECT_EQ(sheetError(put("res/lost.dat", writer)), "Failed to open res/missing.png");
}

TEST(ResourceFile, ImagesLieBesideTheFile)
{
    // siblingPath works from the path alone, so no data is given. It replaces the file name, adds
    // nothing when there is no directory, and folds "..": "a/" and "../c/d.png" make "c/d.png".
    EXPECT_EQ(
        std::string(game::ResourceFile(nullptr, 0, "Data/Common/MENU.dat").siblingPath("MENU.png").c_str()),
        "Data/Common/MENU.png");
    EXPECT_EQ(std::string(game::ResourceFile(nullptr, 0, "MENU.dat").siblingPath("MENU.png").c_str()),
              "MENU.png");
    EXPECT_EQ(std::string(game::ResourceFile(nullptr, 0, "a/b.dat").siblingPath("../c/d.png").c_str()),
              "c/d.png");
}

} // namespace
