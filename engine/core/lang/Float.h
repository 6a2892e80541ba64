#pragma once

namespace lang
{

// Single-precision number text and limits.
class Float
{
public:
    // The smallest normal float and the largest finite one.
    static constexpr float MIN_VALUE = 1.17549435e-38f;
    static constexpr float MAX_VALUE = 3.40282347e+38f;

    // String::scanDouble narrowed to float. Without an error pointer a scan error throws
    // lang::FormatException; with one, the code is left there and the result is 0.
    static float parse(const char* text, const char** end = nullptr, int* error = nullptr);
};

} // namespace lang
