#pragma once

#include "play/render/Font.h"

namespace zq
{

// Reading binary BMFont files (version 3) and laying out text with them as triangles.
class FontUtils
{
public:
    // 1 when the data is a version-3 BMFont file; its characters are read up to what the font holds.
    // A file that ends inside a block loads with the characters read so far, none before the
    // characters block.
    static int Load(Font& font, const unsigned char* data, int size);
    // Six points, two triangles, per character of the text from (x, y) with y the top, while six more
    // fit; characters the font lacks are skipped. The number of points written.
    static int GetDisplayCharPoints(DisplayCharPoint* points, int capacity, const char* text, int x, int y,
                                    const Font& font);
};

} // namespace zq
