#pragma once

#include "lang/String.h"

namespace zq
{

// Fixed text fields of the game's plain-data records: copying into them and judging names that
// become parts of file paths.
class TextFieldUtils
{
public:
    // Copies text into a field of capacity bytes, NUL-terminated. A text that does not fit is cut before
    // the first UTF-8 character that would overrun, never inside one. True when the whole text fitted.
    static bool Copy(char* field, int capacity, const char* text);
    // At most maxBytes bytes of a text from outside (up to its first NUL), cut as lang::UTF8::cutLength
    // does.
    static lang::String CutAtCharacter(const char* text, int maxBytes);
    // A name that may stand for one file inside a folder: 1 to maxLength bytes, no "/", "\\", "..",
    // NUL or control characters, and not ".".
    static bool IsSafeFileName(const char* name, int maxLength);
};

} // namespace zq
