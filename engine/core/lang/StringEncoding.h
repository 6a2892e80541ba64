#pragma once

#include "lang/Converter.h"
#include "lang/String.h"

namespace lang
{

// Conversions between the UTF-8 text of a lang::String and other byte encodings. They never fail:
// what cannot be decoded or encoded is dropped.
class StringEncoding
{
public:
    // The count bytes decoded with from, as UTF-8. An undecodable byte is dropped by itself, and so is
    // every code above 0x1FFFFF.
    static String decode(const void* bytes, int count, const Converter& from);
    // A zero-terminated little-endian UTF-16 text.
    static String fromUTF16(const short* text);
    // Writes the text encoded with to into at most dstSize bytes, without terminator, and returns the
    // bytes the whole text needs, which may be more than dstSize.
    static int getBytes(const String& text, void* dst, int dstSize, const Converter& to);
    // Writes the text as little-endian UTF-16 into count units of room, zero-terminated, and returns the
    // units before the terminator: at most count - 1. Nothing is written when count is below 1.
    static int getUTF16(const String& text, short* dst, int count);
};

} // namespace lang
