/*
 * Converts text between encodings one code at a time: each code is decoded from the source,
 * encoded into a small scratch buffer and handed to a callback. Decoding to a String runs this
 * pass twice, first to measure and then to fill a buffer of that size. Encoding out of a String
 * runs it once and keeps counting after the destination is full. The UTF-16 functions build on
 * these two.
 */
#include "lang/StringEncoding.h"

#include "lang/UTFConverter.h"

#include <cstring>

namespace lang
{

namespace
{

// Enough for the longest code of every encoding.
const int CODE_SCRATCH = 8;

// Calls emit(bytes, count) with the to-form of every code that from can decode in [bytes, bytes + count).
template <class Emit>
void convertCodes(const unsigned char* bytes, int count, const Converter& from, const Converter& to,
                  Emit emit)
{
    unsigned char scratch[CODE_SCRATCH];
    int position = 0;
    while (position < count)
    {
        int used = 0;
        int code = 0;
        if (!from.decode(bytes + position, bytes + count, &used, &code))
        {
            // Moving one byte, whatever used holds, keeps the loop advancing and lets a code start
            // at the very next byte.
            ++position;
            continue;
        }
        int written = 0;
        if (to.encode(scratch, scratch + CODE_SCRATCH, &written, code))
        {
            emit(scratch, written);
        }
        // A decode that succeeds but reports no bytes used must still advance, or the loop would
        // not end.
        position += used > 0 ? used : 1;
    }
}

} // namespace

String StringEncoding::decode(const void* bytes, int count, const Converter& from)
{
    String text;
    if (!bytes || count <= 0)
    {
        return text;
    }
    const unsigned char* const source = static_cast<const unsigned char*>(bytes);
    const UTFConverter utf8(UTFConverter::ENCODING_UTF8);
    int total = 0;
    convertCodes(source, count, from, utf8, [&total](const unsigned char*, int size) { total += size; });
    if (total > 0)
    {
        Array<char> converted;
        converted.resize(total);
        int end = 0;
        // The copy has no bounds check: it relies on this pass producing the same codes, and so
        // the same total, as the measuring pass.
        convertCodes(source, count, from, utf8,
                     [&converted, &end](const unsigned char* code, int size)
                     {
                         std::memcpy(converted.data() + end, code, size);
                         end += size;
                     });
        text.assign(converted.data(), total);
    }
    return text;
}

String StringEncoding::fromUTF16(const short* text)
{
    int units = 0;
    while (text && text[units] != 0)
    {
        ++units;
    }
    // A null text leaves units at 0, which decode turns into an empty string.
    return decode(text, 2 * units, UTFConverter(UTFConverter::ENCODING_UTF16_LE));
}

int StringEncoding::getBytes(const String& text, void* dst, int dstSize, const Converter& to)
{
    unsigned char* const target = static_cast<unsigned char*>(dst);
    int total = 0;
    convertCodes(reinterpret_cast<const unsigned char*>(text.c_str()), text.length(),
                 UTFConverter(UTFConverter::ENCODING_UTF8), to,
                 [&](const unsigned char* code, int size)
                 {
                     // Goes negative once total passes dstSize. The last code may be cut: two
                     // 3-byte codes into 4 bytes store 3 + 1 and return 6.
                     const int room = dstSize - total;
                     if (room > 0)
                     {
                         std::memcpy(target + total, code, size < room ? size : room);
                     }
                     total += size;
                 });
    return total;
}

int StringEncoding::getUTF16(const String& text, short* dst, int count)
{
    if (count < 1)
    {
        return 0;
    }
    int units = getBytes(text, dst, 2 * count, UTFConverter(UTFConverter::ENCODING_UTF16_LE)) / 2;
    if (units >= count)
    {
        // The last unit gives way to the terminator: 6 units into count 4 fill all 4, then dst[3]
        // becomes 0 and 3 is returned.
        units = count - 1;
    }
    dst[units] = 0;
    return units;
}

} // namespace lang
