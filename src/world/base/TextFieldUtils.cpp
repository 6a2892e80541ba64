/*
 * Copy and CutAtCharacter take null as an empty text and let lang::UTF8::cutLength choose where to
 * cut; IsSafeFileName judges a name byte by byte and changes nothing.
 */
#include "world/base/TextFieldUtils.h"

#include "lang/UTF8.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace zq
{

namespace
{

bool IsControlCharacter(char c)
{
    // Where char is signed, UTF-8 bytes from 0x80 up would otherwise be negative and pass as
    // control characters.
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
    const int whole = static_cast<int>(std::min<size_t>(length, INT_MAX));
    // One byte is kept for the terminator: a capacity of 8 holds 7 bytes of text.
    const int kept = lang::UTF8::cutLength(source, whole, capacity - 1);
    std::memcpy(field, source, static_cast<size_t>(kept));
    field[kept] = '\0';
    return static_cast<size_t>(kept) == length;
}

lang::String TextFieldUtils::CutAtCharacter(const char* text, int maxBytes)
{
    const char* const source = text ? text : "";
    const int length = static_cast<int>(std::min<size_t>(std::strlen(source), INT_MAX));
    lang::String cut;
    cut.assign(source, lang::UTF8::cutLength(source, length, maxBytes));
    return cut;
}

bool TextFieldUtils::IsSafeFileName(const char* name, int maxLength)
{
    // Two dots are refused anywhere, so "a..b" fails too.
    if (!name || name[0] == '\0' || std::strcmp(name, ".") == 0 || std::strstr(name, "..") != nullptr)
    {
        return false;
    }
    int length = 0;
    for (const char* c = name; *c != '\0'; ++c)
    {
        // The length counts bytes, so a two-byte character uses two of maxLength.
        if (*c == '/' || *c == '\\' || IsControlCharacter(*c) || ++length > maxLength)
        {
            return false;
        }
    }
    return true;
}

} // namespace zq
