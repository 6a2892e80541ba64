#pragma once

#include "lang/Array.h"
#include "lang/String.h"

namespace io
{
class DataInput;
} // namespace io

namespace game
{

// The body of a "COMP" chunk of version 1 or 2: composite sprite records, each a name, its parts (a
// sprite name and the offset of that sprite's pivot) and, in version 2 only, extra entries that nothing
// uses but that the file carries.
class CompoSpriteChunk
{
public:
    struct Part
    {
        lang::String sprite;
        short x = 0;
        short y = 0;
    };

    struct Extra
    {
        lang::String name;
        short a = 0;
        short b = 0;
    };

    struct Record
    {
        lang::String name;
        lang::Array<Part> parts;
        lang::Array<Extra> extras;
    };

    static bool readsVersion(int version) { return version == 1 || version == 2; }

    lang::Array<Record> records;

    // Reads the body of the version field by field; counts of 0 or less mean none.
    void read(io::DataInput& in, int version);
};

} // namespace game
