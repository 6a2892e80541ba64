/*
 * Draws a recipe's characters into one premultiplied picture and records the cell of each. All
 * main glyphs are measured first, because the common margin and reach decide every cell's size;
 * then GlyphAtlas places the cells, and last the coverage is coloured and copied in. The lists of
 * characters, glyphs and cells are matched by index, so their order must stay the same throughout.
 * The main and the outline font differ only in the stroke passed to rasterize, where 0 means the
 * main font.
 */
#include "asset-build/fonts/FontRasterizer.h"

#include "asset-build/fonts/GlyphAtlas.h"
#include "asset-build/fonts/GlyphRenderer.h"

#include <algorithm>
#include <cmath>

namespace assetbuild
{

namespace
{

BitmapFontData rasterize(const FontRecipe& recipe, float scale, int stroke)
{
    const GlyphRenderer renderer(recipe.face, recipe.size * scale);
    std::vector<GlyphRenderer::Glyph> glyphs;
    // The margin that ink past the advance needs, and the cell's reach above and below the baseline,
    // all from the main glyphs, so that a font and its outline share them.
    int margin = 0;
    int above = renderer.ascender();
    int below = renderer.descender();
    for (const std::uint32_t code : recipe.characters)
    {
        // Rendered without the stroke even for an outline font, since the measures must come out
        // the same for both fonts.
        const GlyphRenderer::Glyph glyph = renderer.render(code, 0);
        if (glyph.width > 0)
        {
            // A glyph with left -2, width 12 and advance 9 reaches 2 pixels before the pen and -2
            // + 12 - 9 = 1 past the advance, so it needs a margin of 2.
            margin = std::max({margin, -glyph.left, glyph.left + glyph.width - glyph.advance});
            above = std::max(above, glyph.top);
            below = std::max(below, glyph.rows - glyph.top);
        }
        glyphs.push_back(stroke > 0 ? renderer.render(code, stroke) : glyph);
    }

    std::vector<GlyphAtlas::Cell> cells;
    for (const GlyphRenderer::Glyph& glyph : glyphs)
    {
        cells.push_back({glyph.advance + 2 * (margin + stroke), above + below + 2 * stroke});
    }
    const GlyphAtlas atlas(cells);

    BitmapFontData font;
    font.name = stroke > 0 ? recipe.outline.name : recipe.name;
    font.image = font.name + ".png";
    font.leading = renderer.lineHeight();
    // Takes back what the cells were widened by: with advance 9, margin 2 and stroke 3 the cell is
    // 19 wide, the tracking -10, and the pen still moves 9.
    font.tracking = -2 * (margin + stroke);
    font.imageWidth = atlas.width();
    font.imageHeight = atlas.height();
    font.rgba.assign(static_cast<size_t>(font.imageWidth) * static_cast<size_t>(font.imageHeight) * 4, 0);
    const std::uint32_t colour = stroke > 0 ? recipe.outline.colour : recipe.colour;
    const int channels[3] = {static_cast<int>(colour >> 16 & 0xFF), static_cast<int>(colour >> 8 & 0xFF),
                             static_cast<int>(colour & 0xFF)};
    for (size_t i = 0; i < glyphs.size(); ++i)
    {
        const GlyphRenderer::Glyph& glyph = glyphs[i];
        const GlyphAtlas::Cell& cell = atlas.cells()[i];
        font.glyphs.push_back({static_cast<std::uint16_t>(recipe.characters[i]), cell.x, cell.y, cell.width,
                               cell.height, above + stroke});
        // The pen stands margin + stroke pixels inside the cell, on the baseline.
        const int originX = cell.x + margin + stroke + glyph.left;
        // A glyph's top counts upwards from the baseline while picture rows count downwards, hence
        // the subtraction.
        const int originY = cell.y + above + stroke - glyph.top;
        for (int y = 0; y < glyph.rows; ++y)
        {
            for (int x = 0; x < glyph.width; ++x)
            {
                const int px = originX + x;
                const int py = originY + y;
                const int alpha = glyph.coverage[static_cast<size_t>(y) * glyph.width + x];
                // Ink outside the cell is dropped, or it would show up at the edge of a
                // neighbouring glyph.
                if (alpha == 0 || px < cell.x || px >= cell.x + cell.width || py < cell.y ||
                    py >= cell.y + cell.height)
                {
                    continue;
                }
                std::uint8_t* pixel = &font.rgba[(static_cast<size_t>(py) * font.imageWidth + px) * 4];
                for (int c = 0; c < 3; ++c)
                {
                    // Premultiplies, with 127 added to round to the nearest: channel 200 at alpha
                    // 128 gives 25727 / 255 = 100.
                    pixel[c] = static_cast<std::uint8_t>((channels[c] * alpha + 127) / 255);
                }
                pixel[3] = static_cast<std::uint8_t>(alpha);
            }
        }
    }
    return font;
}

} // namespace

BitmapFontData FontRasterizer::main(const FontRecipe& recipe, float scale)
{
    return rasterize(recipe, scale, 0);
}

BitmapFontData FontRasterizer::outline(const FontRecipe& recipe, float scale)
{
    return rasterize(recipe, scale, stroke(recipe, scale));
}

int FontRasterizer::stroke(const FontRecipe& recipe, float scale)
{
    // A thin stroke at a small scale can round to 0, as 0.5 * 0.25 does. The minimum of 1 matters
    // because rasterize would take 0 for the main font and use its name and colour.
    return std::max(1, static_cast<int>(std::lround(recipe.outline.stroke * scale)));
}

} // namespace assetbuild
