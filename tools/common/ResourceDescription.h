#pragma once

#include "lang/String.h"

namespace io
{
class OutputStream;
}

namespace tools
{

// The JSON form of a chunked resource file, which the resource tool packs into files and dumps from
// them: {"legacy": false, "chunks": [...]}, each chunk a "SPRT" or "FONT" of version 1 or a "COMP" of
// version 1 or 2 with its records spelt out, or any tag and version with its body as "hex". Dumping a
// packed description gives it back.
class ResourceDescription
{
public:
    // Writes the file that the description makes. lang::Exception naming the first fault of the
    // description; the writer's io::IOException for what its fields cannot hold.
    static void pack(const lang::String& json, io::OutputStream& out);
    // The description of a file's content as the readers read it: chunks they skip come out as "hex", and
    // a file without the magic as the one sprite-sheet or font body it holds. Their errors pass.
    static lang::String dump(const void* data, int size, const lang::String& path);
};

} // namespace tools
