#pragma once

#include "lang/Object.h"

namespace lang
{

// Decodes and encodes one character code at a time in some byte encoding. A converter holds no state
// of a conversion, so one object may serve several threads.
class Converter : public Object
{
public:
    ~Converter() override = default;

    // Reads one code from [src, srcEnd); *bytesUsed tells how far a caller should move, also on failure.
    virtual bool decode(const void* src, const void* srcEnd, int* bytesUsed, int* code) const = 0;
    // Writes one code into [dst, dstEnd); false when the code has no form here or does not fit.
    virtual bool encode(void* dst, void* dstEnd, int* bytesWritten, int code) const = 0;
};

} // namespace lang
