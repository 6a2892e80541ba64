#pragma once

#include "lang/Array.h"
#include "lang/String.h"

namespace io
{
class DataInput;
} // namespace io

namespace game
{

// The body of a "FONT" chunk of version 1, also the whole of a legacy font file: the font image's file
// name, the two spacing values and the glyph records, as the file holds them.
class FontChunk
{
public:
    static const int VERSION = 1;

    struct Glyph
    {
        // A UTF-16 code unit.
        unsigned short code = 0;
        short x = 0;
        short y = 0;
        short width = 0;
        short height = 0;
        // From the glyph's top edge down to the baseline.
        short baseline = 0;
    };

    // Relative to the directory of the resource file.
    lang::String image;
    short leading = 0;
    short tracking = 0;
    lang::Array<Glyph> glyphs;

    // Reads the body field by field; a count of 0 or less means no glyphs.
    void read(io::DataInput& in);
};

} // namespace game
