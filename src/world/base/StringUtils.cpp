/*
 * Forwards to the C library without checking for null.
 */
#include "world/base/StringUtils.h"

#include <cstring>

namespace zq
{

const char* StringUtils::StringCharacter(const char* text, int c)
{
    return std::strrchr(text, c);
}

char* StringUtils::StringCopy(char* destination, const char* source, size_t n)
{
    // Writes no terminator when source has n or more bytes; a shorter one is padded with zeros.
    return std::strncpy(destination, source, n);
}

char* StringUtils::StringCopy(char* destination, const char* source)
{
    return std::strcpy(destination, source);
}

} // namespace zq
