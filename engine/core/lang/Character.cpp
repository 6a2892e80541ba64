/*
 * Compares character codes with fixed ASCII ranges, the letter tests being combined from the
 * simpler ones.
 */
#include "lang/Character.h"

namespace lang
{

bool Character::isDigit(int c)
{
    return c >= '0' && c <= '9';
}

bool Character::isLetter(int c)
{
    return isLowerCase(c) || isUpperCase(c);
}

bool Character::isLetterOrDigit(int c)
{
    return isLetter(c) || isDigit(c);
}

bool Character::isLowerCase(int c)
{
    return c >= 'a' && c <= 'z';
}

bool Character::isUpperCase(int c)
{
    return c >= 'A' && c <= 'Z';
}

bool Character::isWhitespace(int c)
{
    // The range covers codes 9 to 13, which include line feed and carriage return.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

} // namespace lang
