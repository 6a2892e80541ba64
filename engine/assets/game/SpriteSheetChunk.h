#pragma once

#include "lang/Array.h"
#include "lang/String.h"

namespace io
{
class DataInput;
} // namespace io

namespace game
{

// The body of a "SPRT" chunk of version 1, also the whole of a legacy sprite-sheet file: the sheet
// image's file name and the sprite records, as the file holds them.
class SpriteSheetChunk
{
public:
    static const int VERSION = 1;

    struct Sprite
    {
        lang::String name;
        short x = 0;
        short y = 0;
        short width = 0;
        short height = 0;
        short pivotX = 0;
        short pivotY = 0;
    };

    // Relative to the directory of the resource file.
    lang::String image;
    lang::Array<Sprite> sprites;

    // Reads the body field by field; a count of 0 or less means no sprites.
    void read(io::DataInput& in);
};

} // namespace game
