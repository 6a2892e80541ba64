#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetbuild
{

// One bitmap font as the game reads it: the record of its "FONT" chunk and its picture, premultiplied
// RGBA, the top row first.
struct BitmapFontData
{
    // A glyph's cell in the picture; its width is also how far the pen moves before the tracking.
    struct Glyph
    {
        std::uint16_t code;
        int x;
        int y;
        int width;
        int height;
        // From the cell's top edge down to the baseline.
        int baseline;
    };

    // The registry name, which is also the file's base name ("FONT_3").
    std::string name;
    // The picture's file beside the font file ("FONT_3.png").
    std::string image;
    int leading = 0;
    int tracking = 0;
    std::vector<Glyph> glyphs;
    int imageWidth = 0;
    int imageHeight = 0;
    std::vector<std::uint8_t> rgba;
};

} // namespace assetbuild
