/*
 * Rasterizes one outlined recipe and checks the resulting images pixel by pixel and the metrics
 * that go with them. The helpers at the top find a glyph's cell, read the image's alpha there and
 * measure ink and text. The tests then use them to compare the same font at two scales, and the
 * main font with its outline font, which must line up when one is drawn over the other.
 */
#include "asset-build/fonts/FontRasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace
{

using assetbuild::BitmapFontData;
using assetbuild::FontRasterizer;
using assetbuild::FontRecipe;

FontRecipe title()
{
    FontRecipe recipe;
    recipe.name = "TITLE";
    recipe.face = "DejaVu Sans:style=Bold";
    recipe.size = 28;
    recipe.colour = 0xFFC080;
    recipe.characters = FontRecipe::characterSet("text");
    recipe.outlined = true;
    recipe.outline = {"TITLE_OUTLINES", 2, 0x302010};
    return recipe;
}

// Searches the glyphs in order and throws for an absent character, which fails the test. The
// reference points into the font, so the font must outlive it. The cast keeps codes above 0x7F
// from turning negative where char is signed.
const BitmapFontData::Glyph& glyph(const BitmapFontData& font, char code)
{
    for (const BitmapFontData::Glyph& g : font.glyphs)
    {
        if (g.code == static_cast<unsigned char>(code))
        {
            return g;
        }
    }
    throw std::runtime_error("no glyph");
}

// Pixels lie row by row, four bytes each with alpha last. Nothing checks the range, so x and y
// must lie inside the image.
int alpha(const BitmapFontData& font, int x, int y)
{
    return font.rgba[(static_cast<size_t>(y) * font.imageWidth + x) * 4 + 3];
}

// Rows of the glyph's cell that hold ink.
int inkHeight(const BitmapFontData& font, char code)
{
    const BitmapFontData::Glyph& g = glyph(font, code);
    // These start values are crossed on purpose: a cell without ink keeps them and gives a
    // negative height, -20 for a cell 20 high, which no real ink can give.
    int top = g.height;
    int bottom = -1;
    for (int y = 0; y < g.height; ++y)
    {
        for (int x = 0; x < g.width; ++x)
        {
            // Fainter pixels are the soft edge of the glyph and are not counted as ink.
            if (alpha(font, g.x + x, g.y + y) > 127)
            {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return bottom - top + 1;
}

// The width the game's bitmap font gives a text: the glyphs' widths and the tracking between them.
int measure(const BitmapFontData& font, const std::string& text)
{
    int width = 0;
    for (const char c : text)
    {
        width += glyph(font, c).width;
    }
    // Tracking lies only between glyphs, so "A" has none. The size is made signed before 1 is
    // taken off, since an unsigned 0 would wrap.
    return width + (static_cast<int>(text.size()) - 1) * font.tracking;
}

TEST(FontRasterizer, GivesEveryCharacterItsOwnCellWithItsInkInsideIt)
{
    const BitmapFontData font = FontRasterizer::main(title(), 1.0f);
    EXPECT_EQ(font.name, "TITLE");
    EXPECT_EQ(font.image, "TITLE.png");
    ASSERT_EQ(font.glyphs.size(), title().characters.size());
    // Holds for each pixel the index of the glyph whose cell covers it, or -1 while it is free.
    std::vector<int> owner(static_cast<size_t>(font.imageWidth) * font.imageHeight, -1);
    for (size_t i = 0; i < font.glyphs.size(); ++i)
    {
        const BitmapFontData::Glyph& g = font.glyphs[i];
        EXPECT_EQ(g.code, title().characters[i]);
        ASSERT_LE(g.x + g.width, font.imageWidth);
        ASSERT_LE(g.y + g.height, font.imageHeight);
        for (int y = g.y; y < g.y + g.height; ++y)
        {
            for (int x = g.x; x < g.x + g.width; ++x)
            {
                int& cell = owner[static_cast<size_t>(y) * font.imageWidth + x];
                // The message is built only on failure, when cell holds a glyph's index, so the
                // lookup never uses -1.
                ASSERT_EQ(cell, -1) << "cells of " << g.code << " and " << font.glyphs[cell].code
                                    << " overlap";
                cell = static_cast<int>(i);
            }
        }
    }
    for (size_t pixel = 0; pixel < owner.size(); ++pixel)
    {
        const std::uint8_t* rgba = &font.rgba[pixel * 4];
        if (owner[pixel] < 0)
        {
            ASSERT_EQ(rgba[3], 0) << "ink outside every cell at pixel " << pixel;
        }
        // With premultiplied colour no channel exceeds alpha, so a fully transparent pixel must be
        // black too.
        ASSERT_LE(std::max({rgba[0], rgba[1], rgba[2]}), rgba[3]) << "premultiplied";
    }
    EXPECT_GT(inkHeight(font, 'A'), 15);
}

TEST(FontRasterizer, ScalesWithTheProfile)
{
    const int at1024 = inkHeight(FontRasterizer::main(title(), 1.0f), 'A');
    const int at2048 = inkHeight(FontRasterizer::main(title(), 2.0f), 'A');
    // Each size is rasterized on its own, so rounding may move the doubled height by a pixel.
    EXPECT_NEAR(at2048, 2 * at1024, 1);
    EXPECT_EQ(FontRasterizer::stroke(title(), 2.0f), 4);
    // 2 * 0.46875 is 0.9375, which must still give a whole pixel of stroke and not 0.
    EXPECT_EQ(FontRasterizer::stroke(title(), 0.46875f), 1);
}

TEST(FontRasterizer, OutlineGrowsEachGlyphByTheStrokeAndMeasuresTextAlike)
{
    const BitmapFontData main = FontRasterizer::main(title(), 1.0f);
    const BitmapFontData outline = FontRasterizer::outline(title(), 1.0f);
    const int s = FontRasterizer::stroke(title(), 1.0f);
    ASSERT_EQ(s, 2);
    EXPECT_EQ(outline.name, "TITLE_OUTLINES");
    EXPECT_EQ(outline.leading, main.leading);
    // Each glyph is 2 * s wider, so the tracking shrinks by as much and the step from one glyph to
    // the next stays the same.
    EXPECT_EQ(outline.tracking, main.tracking - 2 * s);
    for (size_t i = 0; i < main.glyphs.size(); ++i)
    {
        EXPECT_EQ(outline.glyphs[i].width, main.glyphs[i].width + 2 * s);
        EXPECT_EQ(outline.glyphs[i].height, main.glyphs[i].height + 2 * s);
        EXPECT_EQ(outline.glyphs[i].baseline, main.glyphs[i].baseline + s);
    }
    for (const std::string text : {"A", "Contraption", "Meine Apparatur", "W.A.V.E"})
    {
        // For n glyphs the widths add n * 2 * s and the tracking takes back (n - 1) * 2 * s, which
        // leaves 2 * s, here 4 pixels, whatever the length of the text.
        EXPECT_LE(std::abs(measure(outline, text) - measure(main, text)), 2 * s) << text;
    }
    // The main glyph drawn s pixels right and down lies on its outline.
    for (const char code : {'O', 'g', 'W', '@'})
    {
        const BitmapFontData::Glyph& m = glyph(main, code);
        const BitmapFontData::Glyph& o = glyph(outline, code);
        for (int y = 0; y < m.height; ++y)
        {
            for (int x = 0; x < m.width; ++x)
            {
                // Even the faintest edge pixel needs a fully opaque outline pixel under it, or the
                // background would show through between glyph and outline.
                if (alpha(main, m.x + x, m.y + y) > 0)
                {
                    ASSERT_EQ(alpha(outline, o.x + x + s, o.y + y + s), 255)
                        << code << " at " << x << "," << y;
                }
            }
        }
    }
}

} // namespace
