/*
 * Finds an installed face through fontconfig and turns its characters into 8-bit coverage bitmaps
 * with FreeType. The constructor resolves the pattern to a file, opens it at the pixel size and
 * holds library and face until the destructor; the metrics and render read from that face. For a
 * stroke, render draws the filled glyph and a stroked one from the same outline and unites them.
 * FreeType measures in 64ths of a pixel, so values are rounded to whole pixels on their way out.
 */
#include "asset-build/fonts/GlyphRenderer.h"

#include "asset-build/BuildError.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace assetbuild
{

namespace
{

// Hinted only vertically, so the glyphs keep their shapes and sizes scale evenly between profiles.
const FT_Int32 LOAD_FLAGS = FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT;

// The file and face index that fontconfig matches to the pattern.
void findFace(const std::string& pattern, std::string& file, int& index)
{
    FcConfig* config = FcInitLoadConfigAndFonts();
    FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (config == nullptr || wanted == nullptr)
    {
        FcPatternDestroy(wanted);
        FcConfigDestroy(config);
        throw BuildError("fontconfig cannot read the pattern \"" + pattern + "\"");
    }
    FcChar8* family = nullptr;
    // Copied before the substitution below, which adds fallback families to the pattern; the
    // string fontconfig hands out also belongs to the pattern.
    const std::string wantedFamily = FcPatternGetString(wanted, FC_FAMILY, 0, &family) == FcResultMatch
                                         ? reinterpret_cast<char*>(family)
                                         : "";
    FcConfigSubstitute(config, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, wanted, &result);
    FcChar8* path = nullptr;
    FcChar8* matchedFamily = nullptr;
    // Fontconfig offers its closest face even when the wanted family is not installed, so the
    // family names are compared, ignoring case. Otherwise the build would quietly draw with
    // another font. A pattern that names no family, or only an alias such as "sans", is refused
    // for the same reason.
    const bool found = match != nullptr && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
                       FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
                       strcasecmp(reinterpret_cast<char*>(matchedFamily), wantedFamily.c_str()) == 0;
    if (found)
    {
        // The path belongs to the match and has to be copied before the match is destroyed.
        file = reinterpret_cast<char*>(path);
        index = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
    }
    FcPatternDestroy(match);
    FcPatternDestroy(wanted);
    FcConfigDestroy(config);
    if (!found)
    {
        throw BuildError("no installed face matches \"" + pattern + "\" (install fonts-dejavu-core)");
    }
}

// The bitmap of a rendered glyph as coverage rows.
GlyphRenderer::Glyph coverageOf(FT_Glyph glyph)
{
    const FT_BitmapGlyph bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
    const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
    GlyphRenderer::Glyph result;
    // Left runs from the pen to the first column, top from the baseline up to the first row. The
    // advance is not part of the bitmap and is left to the caller.
    result.left = bitmapGlyph->left;
    result.top = bitmapGlyph->top;
    result.width = static_cast<int>(bitmap.width);
    result.rows = static_cast<int>(bitmap.rows);
    result.coverage.resize(static_cast<size_t>(result.width) * static_cast<size_t>(result.rows));
    for (int y = 0; y < result.rows; ++y)
    {
        if (result.width > 0)
        {
            // Copied row by row because the bitmap's pitch may be larger than its width, while the
            // coverage has no padding.
            std::memcpy(&result.coverage[static_cast<size_t>(y) * result.width],
                        bitmap.buffer + y * bitmap.pitch, static_cast<size_t>(result.width));
        }
    }
    return result;
}

// Both glyphs' coverage on one canvas, the greater of the two at each pixel.
GlyphRenderer::Glyph unite(const GlyphRenderer::Glyph& a, const GlyphRenderer::Glyph& b)
{
    // For a with left 1, top 10, width 8, rows 10 and b with left -1, top 12, width 12, rows 14,
    // the canvas has left -1, top 12, width 11 + 1 = 12 and rows 12 + 2 = 14; a's first pixel
    // lands in row 2, column 2.
    GlyphRenderer::Glyph result;
    result.advance = a.advance;
    result.left = std::min(a.left, b.left);
    result.top = std::max(a.top, b.top);
    result.width = std::max(a.left + a.width, b.left + b.width) - result.left;
    result.rows = result.top - std::min(a.top - a.rows, b.top - b.rows);
    result.coverage.assign(static_cast<size_t>(result.width) * static_cast<size_t>(result.rows), 0);
    for (const GlyphRenderer::Glyph* part : {&a, &b})
    {
        for (int y = 0; y < part->rows; ++y)
        {
            for (int x = 0; x < part->width; ++x)
            {
                const size_t at = static_cast<size_t>(result.top - part->top + y) * result.width +
                                  static_cast<size_t>(part->left - result.left + x);
                result.coverage[at] =
                    std::max(result.coverage[at], part->coverage[static_cast<size_t>(y) * part->width + x]);
            }
        }
    }
    return result;
}

} // namespace

GlyphRenderer::GlyphRenderer(const std::string& pattern, double pixelSize) : m_pattern(pattern)
{
    std::string file;
    int index = 0;
    findFace(pattern, file, index);
    if (FT_Init_FreeType(&m_library) != 0)
    {
        throw BuildError("FreeType cannot start");
    }
    // At 72 dpi a point is a pixel, so the size goes in as 64ths of a pixel: 13.5 becomes 864.
    if (FT_New_Face(m_library, file.c_str(), index, &m_face) != 0 ||
        FT_Set_Char_Size(m_face, 0, static_cast<FT_F26Dot6>(std::lround(pixelSize * 64.0)), 72, 72) != 0)
    {
        // The destructor does not run when a constructor throws, so face and library are released
        // here, the face first.
        if (m_face != nullptr)
        {
            FT_Done_Face(m_face);
        }
        FT_Done_FreeType(m_library);
        throw BuildError("FreeType cannot read " + file + " at " + std::to_string(pixelSize) + " pixels");
    }
}

GlyphRenderer::~GlyphRenderer()
{
    FT_Done_Face(m_face);
    FT_Done_FreeType(m_library);
}

int GlyphRenderer::ascender() const
{
    // Rounded up so that no partly covered row is lost: 1296 / 64 = 20.25 gives 21.
    return static_cast<int>((m_face->size->metrics.ascender + 63) >> 6);
}

int GlyphRenderer::descender() const
{
    // FreeType's descender is negative below the baseline; it is negated to a distance and rounded
    // up, so -321 gives 6.
    return static_cast<int>((-m_face->size->metrics.descender + 63) >> 6);
}

int GlyphRenderer::lineHeight() const
{
    // Rounded to the nearest pixel, as this is a spacing and not a bound for ink: 1500 / 64 = 23.4
    // gives 23.
    return static_cast<int>((m_face->size->metrics.height + 32) >> 6);
}

bool GlyphRenderer::has(std::uint32_t code) const
{
    return FT_Get_Char_Index(m_face, code) != 0;
}

GlyphRenderer::Glyph GlyphRenderer::render(std::uint32_t code, int stroke) const
{
    const FT_UInt index = FT_Get_Char_Index(m_face, code);
    FT_Glyph outline = nullptr;
    // Index 0 is the face's missing-glyph shape; failing here keeps that box out of the fonts.
    if (index == 0 || FT_Load_Glyph(m_face, index, LOAD_FLAGS) != 0 ||
        FT_Get_Glyph(m_face->glyph, &outline) != 0)
    {
        char hex[16];
        std::snprintf(hex, sizeof hex, "U+%04X", code);
        throw BuildError("\"" + m_pattern + "\" has no glyph for " + hex);
    }
    // Read from the face's glyph slot, which the next FT_Load_Glyph overwrites.
    const int advance = static_cast<int>((m_face->glyph->advance.x + 32) >> 6);
    // A space has no contours, so there is nothing to stroke, and it keeps its plain result.
    const bool inked = m_face->glyph->outline.n_contours > 0;
    FT_Glyph filled = nullptr;
    // The conversion replaces the glyph it is given by a bitmap, so it works on a copy and leaves
    // the outline for the stroker.
    bool rendered = FT_Glyph_Copy(outline, &filled) == 0 &&
                    FT_Glyph_To_Bitmap(&filled, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0;
    Glyph glyph;
    if (rendered)
    {
        glyph = coverageOf(filled);
        glyph.advance = advance;
    }
    if (filled != nullptr)
    {
        FT_Done_Glyph(filled);
    }
    if (rendered && inked && stroke > 0)
    {
        FT_Stroker stroker = nullptr;
        rendered = FT_Stroker_New(m_library, &stroker) == 0;
        if (rendered)
        {
            // The radius is in 64ths of a pixel, 192 for a stroke of 3, and reaches that far to
            // either side of the contour.
            FT_Stroker_Set(stroker, static_cast<FT_Fixed>(stroke) * 64, FT_STROKER_LINECAP_ROUND,
                           FT_STROKER_LINEJOIN_ROUND, 0);
            rendered = FT_Glyph_Stroke(&outline, stroker, 1) == 0 &&
                       FT_Glyph_To_Bitmap(&outline, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0;
            FT_Stroker_Done(stroker);
        }
        if (rendered)
        {
            // The stroke is a band along the contour, which can leave the middle of a thick stem
            // empty; the filled glyph closes it.
            glyph = unite(glyph, coverageOf(outline));
        }
    }
    // The stroke and bitmap calls put their replacement into the same pointer, so this one call
    // frees whichever glyph it now holds.
    FT_Done_Glyph(outline);
    if (!rendered)
    {
        char hex[16];
        std::snprintf(hex, sizeof hex, "U+%04X", code);
        throw BuildError("FreeType cannot render " + std::string(hex) + " of \"" + m_pattern + "\"");
    }
    return glyph;
}

} // namespace assetbuild
