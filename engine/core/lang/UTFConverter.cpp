/*
 * Converts one code at a time between a byte range and an integer in ASCII, UTF-8, UTF-16 or
 * UTF-32. The two public methods measure the range, then pick a helper by the stored type; ASCII
 * and UTF-32 share the fixed-size helpers, while UTF-8 and UTF-16 have their own. Multi-byte units
 * pass through one pair of byte-order routines, so the host's own byte order plays no part. A
 * converter changes nothing after its construction, and a caller walks a text by advancing by the
 * byte count it gets back.
 */
#include "lang/UTFConverter.h"

namespace lang
{

namespace
{

// Byte orders of the 16- and 32-bit forms: the value's bytes from the first in memory to the last.
enum ByteOrder
{
    BIG_ENDIAN_ORDER,
    LITTLE_ENDIAN_ORDER
};

unsigned readUnit(const unsigned char* bytes, int size, ByteOrder order)
{
    unsigned value = 0;
    for (int i = 0; i < size; ++i)
    {
        // Takes the most significant byte first in either order: the little-endian bytes 3D D8 are
        // read from the back and give 0xD83D.
        const unsigned byte = bytes[order == BIG_ENDIAN_ORDER ? i : size - 1 - i];
        value = (value << 8) | byte;
    }
    return value;
}

void writeUnit(unsigned char* bytes, int size, ByteOrder order, unsigned value)
{
    for (int i = 0; i < size; ++i)
    {
        const int shift = 8 * (order == BIG_ENDIAN_ORDER ? size - 1 - i : i);
        bytes[i] = static_cast<unsigned char>(value >> shift);
    }
}

// The bytes of a range, capped at 8: no code needs more, and the count then always fits an int.
int roomBetween(const void* begin, const void* end)
{
    const long long room = static_cast<const unsigned char*>(end) - static_cast<const unsigned char*>(begin);
    return room > 0 ? static_cast<int>(room > 8 ? 8 : room) : 0;
}

ByteOrder orderOf(UTFConverter::EncodingType type)
{
    return type == UTFConverter::ENCODING_UTF16_BE || type == UTFConverter::ENCODING_UTF32_BE
               ? BIG_ENDIAN_ORDER
               : LITTLE_ENDIAN_ORDER;
}

// ASCII and UTF-32: every code is one unit of the given size.
bool decodeFixed(const unsigned char* src, int left, int size, ByteOrder order, int* bytesUsed, int* code)
{
    // The byte count stays at the 0 that decode stored before the call.
    if (left < size)
    {
        return false;
    }
    *bytesUsed = size;
    *code = static_cast<int>(readUnit(src, size, order));
    return true;
}

bool encodeFixed(unsigned char* dst, int room, int size, ByteOrder order, unsigned largest, int* bytesWritten,
                 unsigned code)
{
    if (code > largest || room < size)
    {
        *bytesWritten = 0;
        return false;
    }
    writeUnit(dst, size, order, code);
    *bytesWritten = size;
    return true;
}

bool decodeUTF8(const unsigned char* src, int left, int* bytesUsed, int* code)
{
    const unsigned lead = src[0];
    if (lead < 0x80)
    {
        *bytesUsed = 1;
        *code = static_cast<int>(lead);
        return true;
    }
    int length = 0;
    if ((lead & 0xE0) == 0xC0)
    {
        length = 2;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        length = 3;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        length = 4;
    }
    // No length means a continuation byte or a lead of 0xF8 and above. This and a sequence cut off
    // by the end of the range report one byte used, so a caller can step over it and try the next.
    if (length == 0 || length > left)
    {
        *bytesUsed = 1;
        return false;
    }
    // The mask drops the length marker: 0x1F, 0x0F or 0x07 for two, three or four bytes. E2 82 AC
    // starts with 2, becomes 0x82 after the second byte and 0x20AC after the third.
    unsigned value = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i)
    {
        value = (value << 6) | (src[i] & 0x3F);
    }
    *bytesUsed = length;
    *code = static_cast<int>(value);
    return true;
}

bool decodeUTF16(const unsigned char* src, int left, ByteOrder order, int* bytesUsed, int* code)
{
    if (left < 2)
    {
        *bytesUsed = 0;
        return false;
    }
    const unsigned unit = readUnit(src, 2, order);
    // Only a high surrogate opens a pair; a low one standing alone is returned as a code of its
    // own.
    if (unit < 0xD800 || unit > 0xDBFF)
    {
        *bytesUsed = 2;
        *code = static_cast<int>(unit);
        return true;
    }
    // The unit is whole but its partner is missing, so two bytes are reported, unlike the 0 for a
    // range too short for one unit.
    if (left < 4)
    {
        *bytesUsed = 2;
        return false;
    }
    // Each half carries ten bits above 0x10000: D83D and DE00 give 61 * 1024 + 512 + 0x10000 =
    // 0x1F600.
    const int low = static_cast<int>(readUnit(src + 2, 2, order));
    *bytesUsed = 4;
    *code = (static_cast<int>(unit) - 0xD800) * 1024 + (low - 0xDC00) + 0x10000;
    return true;
}

// The sequence length of a code, 0 when it has no UTF-8 form.
int utf8Length(unsigned code)
{
    if (code < 0x80)
    {
        return 1;
    }
    if (code < 0x800)
    {
        return 2;
    }
    if (code < 0x10000)
    {
        return 3;
    }
    // Four bytes hold 3 + 6 + 6 + 6 = 21 bits, hence the limit. Negative codes arrive here as huge
    // unsigned values and get 0.
    return code <= 0x1FFFFF ? 4 : 0;
}

bool encodeUTF8(unsigned char* dst, int room, int* bytesWritten, unsigned code)
{
    const int length = utf8Length(code);
    if (length == 0 || length > room)
    {
        *bytesWritten = 0;
        return false;
    }
    if (length == 1)
    {
        dst[0] = static_cast<unsigned char>(code);
    }
    else
    {
        static const unsigned char LEADS[] = {0, 0, 0xC0, 0xE0, 0xF0};
        // Filled from the back, six bits a byte, so that what remains of the code fits beside the
        // lead marker: 0x20AC writes AC, then 82, and leaves 2 for the lead E2.
        for (int i = length - 1; i > 0; --i)
        {
            dst[i] = static_cast<unsigned char>(0x80 | (code & 0x3F));
            code >>= 6;
        }
        dst[0] = static_cast<unsigned char>(LEADS[length] | code);
    }
    *bytesWritten = length;
    return true;
}

bool encodeUTF16(unsigned char* dst, int room, ByteOrder order, int* bytesWritten, unsigned code)
{
    const int length = code < 0x10000 ? 2 : 4;
    if (room < length)
    {
        *bytesWritten = 0;
        return false;
    }
    if (length == 2)
    {
        writeUnit(dst, 2, order, code);
    }
    else
    {
        writeUnit(dst, 2, order, 0xD800 + ((code - 0x10000) / 1024));
        // The remainder needs no subtraction because 0x10000 is a multiple of 1024: 0x1F600 gives
        // 512 here and 61 above, so DE00 follows D83D.
        writeUnit(dst + 2, 2, order, 0xDC00 + (code % 1024));
    }
    *bytesWritten = length;
    return true;
}

} // namespace

// Resolving the two unmarked types here lets the switches in decode and encode list just the types
// with a fixed byte order.
UTFConverter::UTFConverter(EncodingType type)
    : m_type(type == ENCODING_UTF16   ? ENCODING_UTF16_LE
             : type == ENCODING_UTF32 ? ENCODING_UTF32_LE
                                      : type)
{
}

bool UTFConverter::decode(const void* src, const void* srcEnd, int* bytesUsed, int* code) const
{
    const unsigned char* const bytes = static_cast<const unsigned char*>(src);
    const int left = roomBetween(src, srcEnd);
    *bytesUsed = 0;
    switch (m_type)
    {
    case ENCODING_ASCII:
        return decodeFixed(bytes, left, 1, BIG_ENDIAN_ORDER, bytesUsed, code);
    case ENCODING_UTF8:
        return left > 0 && decodeUTF8(bytes, left, bytesUsed, code);
    case ENCODING_UTF16_BE:
    case ENCODING_UTF16_LE:
        return decodeUTF16(bytes, left, orderOf(m_type), bytesUsed, code);
    case ENCODING_UTF32_BE:
    case ENCODING_UTF32_LE:
        return decodeFixed(bytes, left, 4, orderOf(m_type), bytesUsed, code);
    default:
        return false;
    }
}

bool UTFConverter::encode(void* dst, void* dstEnd, int* bytesWritten, int code) const
{
    unsigned char* const bytes = static_cast<unsigned char*>(dst);
    const int room = roomBetween(dst, dstEnd);
    // Codes are compared as unsigned values, so a negative code is never taken for a small one.
    const unsigned value = static_cast<unsigned>(code);
    switch (m_type)
    {
    case ENCODING_ASCII:
        return encodeFixed(bytes, room, 1, BIG_ENDIAN_ORDER, 127, bytesWritten, value);
    case ENCODING_UTF8:
        return encodeUTF8(bytes, room, bytesWritten, value);
    case ENCODING_UTF16_BE:
    case ENCODING_UTF16_LE:
        return encodeUTF16(bytes, room, orderOf(m_type), bytesWritten, value);
    case ENCODING_UTF32_BE:
    case ENCODING_UTF32_LE:
        return encodeFixed(bytes, room, 4, orderOf(m_type), 0xFFFFFFFF, bytesWritten, value);
    default:
        return false;
    }
}

} // namespace lang
