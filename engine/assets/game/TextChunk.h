#pragma once

#include "lang/Array.h"
#include "lang/String.h"

namespace io
{
class DataInput;
class DataOutputStream;
} // namespace io

namespace game
{

// The body of a "TEXT" chunk of version 1 in the form the writer makes: the locale codes ("LDAT"), the
// text IDs ("LIDS") and one group of texts per locale ("TXGP"), each group one text per ID in ID order.
// The same content also has a headerless legacy layout.
class TextChunk
{
public:
    static const int VERSION = 1;

    lang::Array<lang::String> locales;
    lang::Array<lang::String> ids;
    // In locale order; a locale past the last group has no texts in the file.
    lang::Array<lang::Array<lang::String>> groups;

    // "LDAT", "LIDS", then one "TXGP" per group. io::IOException for more groups than locales, a group
    // without IDs, whose texts a reader refuses, a group whose text count is not the ID count, or what
    // its 16-bit fields cannot hold.
    void write(io::DataOutputStream& out) const;
    // The legacy layout: an unused byte, the locale block's length and the block (an 8-bit count and the
    // codes), the IDs, one group offset per locale, then the groups. The same refusals, and also for more
    // than 255 locales or a locale without a group.
    void writeLegacy(io::DataOutputStream& out) const;

    // Takes a body that is exactly in the form write makes; false, leaving the content undefined,
    // for anything else.
    bool read(const void* body, int size);
    // The same for a file in the legacy layout.
    bool readLegacy(const void* data, int size);

    // count strings; none for a count of 0 or less.
    static lang::Array<lang::String> readStrings(io::DataInput& in, int count);
};

} // namespace game
