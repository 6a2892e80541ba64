#pragma once

#include "lang/Array.h"
#include "lang/String.h"

namespace io
{
class DataInput;
} // namespace io

namespace game
{

// The body of a "TEXT" chunk of version 1 in the form the resource tools write: the locale codes
// ("LDAT"), the text IDs ("LIDS") and one group of texts per locale ("TXGP"), each group one text per ID
// in ID order. The same content also has a headerless legacy layout.
class TextChunk
{
public:
    static const int VERSION = 1;

    lang::Array<lang::String> locales;
    lang::Array<lang::String> ids;
    // In locale order; a locale past the last group has no texts in the file.
    lang::Array<lang::Array<lang::String>> groups;

    // Takes a body that is exactly in that form, "LDAT", "LIDS", then one "TXGP" per group; false,
    // leaving the content undefined, for anything else.
    bool read(const void* body, int size);
    // The same for a file in the legacy layout: an unused byte, the locale block's length and the block
    // (an 8-bit count and the codes), the IDs, one group offset per locale, then the groups.
    bool readLegacy(const void* data, int size);

    // count strings; none for a count of 0 or less.
    static lang::Array<lang::String> readStrings(io::DataInput& in, int count);
};

} // namespace game
