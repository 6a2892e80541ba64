#pragma once

namespace lang
{

// Classification of character codes as the C locale does it; codes from 128 up and negative values
// (bytes from 128 up seen through a signed char) are none of these.
class Character
{
public:
    static bool isDigit(int c);
    static bool isLetter(int c);
    static bool isLetterOrDigit(int c);
    static bool isLowerCase(int c);
    static bool isUpperCase(int c);
    static bool isWhitespace(int c);
};

} // namespace lang
