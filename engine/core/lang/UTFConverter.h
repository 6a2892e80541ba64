#pragma once

#include "lang/Converter.h"

namespace lang
{

// The converter for ASCII, UTF-8, UTF-16 and UTF-32. It checks no more than it needs to find the
// length of a sequence: overlong forms, surrogate codes and stray bytes inside sequences pass.
class UTFConverter : public Converter
{
public:
    enum EncodingType : int
    {
        ENCODING_ASCII = 1,
        ENCODING_UTF8 = 2,
        // Little-endian; stored as ENCODING_UTF16_LE.
        ENCODING_UTF16 = 3,
        ENCODING_UTF16_BE = 4,
        ENCODING_UTF16_LE = 5,
        // Little-endian; stored as ENCODING_UTF32_LE.
        ENCODING_UTF32 = 6,
        ENCODING_UTF32_BE = 7,
        ENCODING_UTF32_LE = 8
    };

    // Any value outside the list makes every decode and encode fail.
    explicit UTFConverter(EncodingType type);

    EncodingType type() const { return m_type; }

    bool decode(const void* src, const void* srcEnd, int* bytesUsed, int* code) const override;
    // On failure *bytesWritten is 0, except for an unknown type, where it is left as it was.
    bool encode(void* dst, void* dstEnd, int* bytesWritten, int code) const override;

private:
    EncodingType m_type;
};

} // namespace lang
