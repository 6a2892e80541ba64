#include "lang/UTF8.h"

#include <algorithm>

namespace lang
{

namespace
{

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

int UTF8::cutLength(const char* text, int length, int maxBytes)
{
    if (length <= maxBytes)
    {
        return length;
    }
    const int cut = std::max(maxBytes, 0);
    // A continuation byte after the cut means the character it belongs to does not fit. A character has
    // at most three of them; more are no UTF-8, and the text is cut where the limit falls.
    int kept = cut;
    while (kept > 0 && cut - kept < 3 && isContinuationByte(text[kept]))
    {
        --kept;
    }
    return isContinuationByte(text[kept]) ? cut : kept;
}

} // namespace lang
