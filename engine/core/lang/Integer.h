#pragma once

namespace lang
{

// Integer number text.
class Integer
{
public:
    // Signed decimal conversion after optional white space; *end (when given) is set to the first byte after
    // the number. Values beyond the int range saturate. error is never written.
    static int parse(const char* text, const char** end = nullptr, int* error = nullptr);
};

} // namespace lang
