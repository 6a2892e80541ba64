#pragma once

#include <cstddef>

namespace zq
{

// The game's wrappers over the C library's string functions.
class StringUtils
{
public:
    // The last occurrence of c, or null.
    static const char* StringCharacter(const char* text, int c);
    static char* StringCopy(char* destination, const char* source, size_t n);
    static char* StringCopy(char* destination, const char* source);
};

} // namespace zq
