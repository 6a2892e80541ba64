#include "world/base/TextFieldUtils.h"

#include <cstring>

namespace zq
{

namespace
{

bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

bool IsControlCharacter(char c)
{
    const unsigned char byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

} // namespace

bool TextFieldUtils::Copy(char* field, int capacity, const char* text)
{
    if (capacity <= 0)
    {
        return false;
    }
    const char* const source = text ? text : "";
    const size_t length = std::strlen(source);
    size_t kept = length;
    if (kept > static_cast<size_t>(capacity - 1))
    {
        kept = static_cast<size_t>(capacity - 1);
        // The byte after the cut starting a continuation means the cut falls inside a character.
        while (kept > 0 && IsContinuationByte(source[kept]))
        {
            --kept;
        }
    }
    std::memcpy(field, source, kept);
    field[kept] = '\0';
    return kept == length;
}

bool TextFieldUtils::IsSafeFileName(const char* name, int maxLength)
{
    if (!name || name[0] == '\0' || std::strcmp(name, ".") == 0 || std::strstr(name, "..") != nullptr)
    {
        return false;
    }
    int length = 0;
    for (const char* c = name; *c != '\0'; ++c)
    {
        if (*c == '/' || *c == '\\' || IsControlCharacter(*c) || ++length > maxLength)
        {
            return false;
        }
    }
    return true;
}

} // namespace zq
