#include "world/base/TextFieldUtils.h"

#include <algorithm>
#include <climits>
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
    const int whole = static_cast<int>(std::min<size_t>(length, INT_MAX));
    const int kept = CutLength(source, whole, capacity - 1);
    std::memcpy(field, source, static_cast<size_t>(kept));
    field[kept] = '\0';
    return static_cast<size_t>(kept) == length;
}

int TextFieldUtils::CutLength(const char* text, int length, int maxBytes)
{
    if (length <= maxBytes)
    {
        return length;
    }
    const int cut = std::max(maxBytes, 0);
    // A continuation byte after the cut means the character it belongs to does not fit. A character has
    // at most three of them; more are no UTF-8, and the text is cut where the limit falls.
    int kept = cut;
    while (kept > 0 && cut - kept < 3 && IsContinuationByte(text[kept]))
    {
        --kept;
    }
    return IsContinuationByte(text[kept]) ? cut : kept;
}

lang::String TextFieldUtils::CutAtCharacter(const char* text, int maxBytes)
{
    const char* const source = text ? text : "";
    const int length = static_cast<int>(std::min<size_t>(std::strlen(source), INT_MAX));
    lang::String cut;
    cut.assign(source, CutLength(source, length, maxBytes));
    return cut;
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
