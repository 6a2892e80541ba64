#pragma once

namespace lang
{

// Byte rules of UTF-8 text, for fitting texts into fixed sizes without splitting a character.
class UTF8
{
public:
    // The bytes of the longest start of text (length bytes) that has at most maxBytes bytes and does not end
    // inside a UTF-8 character; bytes that are no UTF-8 are cut where the limit falls.
    static int cutLength(const char* text, int length, int maxBytes);
};

} // namespace lang
