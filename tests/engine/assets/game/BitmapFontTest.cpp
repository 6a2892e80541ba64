/*
 * Tests game::BitmapFont on small font files written for each test. glyph and fontChunk build the
 * records, a ResourceFileWriter turns them into a file, and the font loads that file and the image
 * it names. Widths are then asked for directly, while positions are read from the draws that the
 * context records. The last two tests load files of their own, to cover repeated codes, a second
 * chunk, the legacy layout and a file that ends too early.
 */
#include "ResourceTestSupport.h"

#include "game/BitmapFont.h"
#include "game/FontChunk.h"
#include "support/ErrorMessage.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{

using game::Anchor;

game::FontChunk::Glyph glyph(unsigned short code, int x, int w, int h, int baseline)
{
    game::FontChunk::Glyph g;
    g.code = code;
    g.x = static_cast<short>(x);
    g.y = 0;
    g.width = static_cast<short>(w);
    g.height = static_cast<short>(h);
    g.baseline = static_cast<short>(baseline);
    return g;
}

game::FontChunk fontChunk(int tracking, std::initializer_list<game::FontChunk::Glyph> glyphs)
{
    game::FontChunk chunk;
    // The name is relative to the folder of the font file: a font in fonts/ draws from
    // fonts/font.png.
    chunk.image = "font.png";
    chunk.leading = 30;
    chunk.tracking = static_cast<short>(tracking);
    for (const game::FontChunk::Glyph& g : glyphs)
    {
        chunk.glyphs.add(g);
    }
    return chunk;
}

// A font with A (10 wide) and B (12 wide), ascending 20 and descending 5, and tracking 1.
class BitmapFontTest : public gametest::ResourceTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, and the image is stored before the font that refers to it
        // is loaded.
        ResourceTest::SetUp();
        putImage("fonts/font.png", 128, 32);
        tools::ResourceFileWriter writer;
        // A reaches 20 above the baseline and 22 - 20 = 2 below, B 10 above and 15 - 10 = 5 below.
        // The font's ascent thus comes from A and its descent from B.
        writer.add(fontChunk(1, {glyph('A', 0, 10, 22, 20), glyph('B', 16, 12, 15, 10)}));
        font = new game::BitmapFont(&context, put("fonts/FONT_1.dat", writer).c_str());
    }

    lang::Ptr<game::BitmapFont> font;
};

TEST_F(BitmapFontTest, WidthsSumGlyphsAndTrackEveryCharacter)
{
    // Tracking goes between characters: 10 + 1 + 12 = 23. The x below has no glyph and adds no
    // width, but its tracking counts, which makes 24.
    EXPECT_EQ(font->getStringWidth("AB", 0, INT_MAX), 23);
    EXPECT_EQ(font->getStringWidth("AxB", 0, INT_MAX), 24);
    // The third argument is a count. No characters means -1 times the tracking, here -1, whereas
    // an empty text gives 0.
    EXPECT_EQ(font->getStringWidth("AB", 1, 0), -1);
    EXPECT_EQ(font->getStringWidth("", 0, 5), 0);
    EXPECT_EQ(font->getStringWidth("ABAB", 1, 2), 23);
    // Ranges are cut to the text.
    EXPECT_EQ(font->getStringWidth("AB", 1, 100), 12);
    EXPECT_EQ(font->getStringWidth("AB", 5, 2), -1);
    // The range covers the indices -1 and 0, so cutting it leaves A alone. The start is not moved
    // to 0 with the count kept, which would give 23.
    EXPECT_EQ(font->getStringWidth("AB", -1, 2), 10);
    // Start plus count would overflow an int here, so the count has to be cut without forming that
    // sum.
    EXPECT_EQ(font->getStringWidth("AB", 1, INT_MAX), 12);
    EXPECT_EQ(font->getLeading(), 30);
    EXPECT_EQ(font->getTracking(), 1);
}

TEST_F(BitmapFontTest, GlyphsSitOnTheBaselineOneAfterTheOther)
{
    font->drawString(&context, "AxB", 0, 0, gametest::AT_PIVOT);
    ASSERT_EQ(context.draws.size(), 2u);
    EXPECT_EQ(context.draws[0].x, 0);
    EXPECT_EQ(context.draws[0].y, -20);
    // When drawn, the x takes no room at all: B starts at 10 + 1 = 11, although the width of the
    // same text counts tracking for x.
    EXPECT_EQ(context.draws[1].x, 11);
    EXPECT_EQ(context.draws[1].y, -10);
    EXPECT_EQ(context.draws[1].w, 12);
    EXPECT_EQ(context.draws[1].h, 15);
    // B begins at pixel 16 of an image 128 wide.
    EXPECT_EQ(context.draws[1].u[0], 16.0f / 128.0f);

    context.draws.clear();
    font->drawString(&context, "ABAB", 2, 100, 0, 0, gametest::AT_PIVOT);
    font->drawString(&context, "AB", 2, 1, 0, 0, gametest::AT_PIVOT);
    font->drawString(&context, "", 0, 1, 0, 0, gametest::AT_PIVOT);
    // Both draws come from the first call, which is cut to the last two characters. A start at the
    // end of the text and an empty text draw nothing.
    EXPECT_EQ(context.draws.size(), 2u);
}

TEST_F(BitmapFontTest, AnchorPutsTheBaselineAndTheLineStart)
{
    EXPECT_EQ(font->getMaxAscending(), 20);
    EXPECT_EQ(font->getMaxDescending(), 5);
    struct Case
    {
        Anchor anchor;
        float baseline;
        float left;
    };
    // The line is 20 + 5 = 25 high and 23 wide. TOP puts the baseline at 100 + 20, BOTTOM at 100 -
    // 5, and VCENTER at 100 - 12 + 20 = 108. HCENTER starts at 50 - 11 = 39 and RIGHT at 50 - 23 =
    // 27.
    const Case cases[] = {
        {{Anchor::TOP, Anchor::LEFT}, 120, 50},       {{Anchor::VCENTER, Anchor::HPIVOT}, 108, 50},
        {{Anchor::BOTTOM, Anchor::LEFT}, 95, 50},     {{Anchor::BASELINE, Anchor::LEFT}, 100, 50},
        {{Anchor::VPIVOT, Anchor::HCENTER}, 100, 39}, {{Anchor::BASELINE, Anchor::RIGHT}, 100, 27},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.anchor.vertical << "," << c.anchor.horizontal);
        context.draws.clear();
        font->drawString(&context, "AB", 50, 100, c.anchor);
        ASSERT_EQ(context.draws.size(), 2u);
        // A's baseline lies 20 below its top.
        EXPECT_EQ(context.draws[0].y + 20, c.baseline);
        EXPECT_EQ(context.draws[0].x, c.left);
    }
}

TEST_F(BitmapFontTest, FilterKeepsTheCharactersWithGlyphsInOrder)
{
    EXPECT_EQ(std::string(font->filter("BxAyB").c_str()), "BAB");
    EXPECT_EQ(std::string(font->filter("xyz").c_str()), "");
    EXPECT_EQ(std::string(font->filter("").c_str()), "");
    // The two bytes are one UTF-8 character without a glyph, and both must go. The literal is
    // split because B would otherwise be read as another hexadecimal digit.
    EXPECT_EQ(std::string(font->filter("A\xc3\xa9"
                                       "B")
                              .c_str()),
              "AB");
}

TEST_F(BitmapFontTest, OnlyCodesWithGlyphsAreSupported)
{
    EXPECT_TRUE(font->isCharacterSupported('A'));
    EXPECT_FALSE(font->isCharacterSupported('x'));
    // Drawing, measuring and filtering look the character up too, so an entry created by a lookup
    // would show in the check below.
    font->drawString(&context, "x", 0, 0, gametest::TOP_LEFT);
    font->getStringWidth("x", 0, 1);
    font->filter("x");
    // Asking for a character the font lacks does not make it supported.
    EXPECT_FALSE(font->isCharacterSupported('x'));
    EXPECT_TRUE(context.draws.empty());
}

TEST_F(BitmapFontTest, GlyphRecordsAndChunksAreReadAsTheFileSays)
{
    putImage("fonts/second.png", 64, 64);
    game::FontChunk first = fontChunk(2, {glyph('A', 0, 10, 20, 15), glyph('A', 32, 7, 8, 3),
                                          // A baseline below the glyph lowers nothing.
                                          glyph(0xFFFF, 0, 4, 4, 9), glyph('C', 0, 5, 6, 0)});
    tools::ResourceFileWriter one;
    one.add(first);
    const lang::Ptr<game::BitmapFont> repeated =
        new game::BitmapFont(&context, put("fonts/one.dat", one).c_str());
    // The later record for A wins, with width 7. The earlier one still counts for the ascent of
    // 15, while the descent of 6 comes from C, which lies wholly below the baseline.
    EXPECT_EQ(repeated->getStringWidth("A", 0, 1), 7);
    EXPECT_EQ(repeated->getMaxAscending(), 15);
    EXPECT_EQ(repeated->getMaxDescending(), 6);
    // As an unsigned 16-bit code, -1 is 0xFFFF, so codes above 0x7FFF must not be lost to the
    // sign.
    EXPECT_TRUE(repeated->isCharacterSupported(static_cast<short>(-1)));

    // A second chunk is a new font: its glyphs and metrics alone.
    game::FontChunk second = fontChunk(3, {glyph('B', 0, 9, 12, 11)});
    second.image = "second.png";
    tools::ResourceFileWriter two;
    two.add(first);
    two.add(second);
    const lang::Ptr<game::BitmapFont> font2 =
        new game::BitmapFont(&context, put("fonts/two.dat", two).c_str());
    EXPECT_FALSE(font2->isCharacterSupported('A'));
    EXPECT_EQ(font2->getMaxAscending(), 11);
    EXPECT_EQ(font2->getMaxDescending(), 1);
    EXPECT_EQ(font2->getTracking(), 3);
    context.draws.clear();
    font2->drawString(&context, "AB", 0, 0, gametest::TOP_LEFT);
    ASSERT_EQ(context.draws.size(), 1u);
    EXPECT_EQ(context.draws[0].image, "fonts/second.png");
}

TEST_F(BitmapFontTest, LegacyFileIsOneFontBody)
{
    tools::ResourceFileWriter writer;
    writer.add(fontChunk(4, {glyph('Z', 0, 8, 8, 8)}));
    const lang::Ptr<game::BitmapFont> legacy =
        new game::BitmapFont(&context, put("fonts/old.dat", writer, true).c_str());
    EXPECT_EQ(legacy->getStringWidth("ZZ", 0, 2), 20);
    // The 11 bytes are a two-byte length of 8, the 8 letters of the name and one byte more, where
    // the file ends. The length is given because the string starts with a zero, and the literal is
    // split so that the f is not taken as a hexadecimal digit.
    EXPECT_EQ(test::errorOf<lang::Throwable>(
                  [&]
                  {
                      lang::Ptr<game::BitmapFont>(
                          new game::BitmapFont(&context, putBytes("fonts/cut.dat", std::string("\0\x08"
                                                                                               "font.png\0",
                                                                                               11))
                                                             .c_str()));
                  }),
              "Unexpected end of file in fonts/cut.dat.");
}

} // namespace
