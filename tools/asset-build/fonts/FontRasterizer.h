#pragma once

#include "asset-build/fonts/BitmapFontData.h"
#include "asset-build/fonts/FontRecipe.h"

namespace assetbuild
{

// Renders a font of the font table for one asset profile. Every glyph's cell is its advance wide, with a
// margin on both sides that the tracking takes back, so ink reaching past the advance is never cut; it
// is as high as the face's ascender and descender (or the tallest ink). An outline font's cells are
// those of its main font grown by the stroke s on every side, with the tracking 2s smaller: both fonts
// move the pen alike, and the main text drawn s pixels right and down lies on its outline.
class FontRasterizer
{
public:
    // Sizes of the font table are for 1024X768; scale is the profile's pixel scale.
    static BitmapFontData main(const FontRecipe& recipe, float scale);
    static BitmapFontData outline(const FontRecipe& recipe, float scale);
    // The outline's stroke in whole pixels at that scale, at least 1.
    static int stroke(const FontRecipe& recipe, float scale);
};

} // namespace assetbuild
