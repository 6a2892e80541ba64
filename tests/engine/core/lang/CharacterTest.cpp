/*
 * Checks each lang::Character test against one table, so that a code is tried for the classes it
 * belongs to and for those it does not.
 */
#include "lang/Character.h"

#include <gtest/gtest.h>

using lang::Character;

TEST(Character, ClassifiesOnlyAsciiCodes)
{
    struct Case
    {
        int code;
        bool digit;
        bool lower;
        bool upper;
        bool whitespace;
    };
    // In Latin-1 0xa0 is a no-break space and 0xe9 an accented letter, yet neither may count. The
    // signed char version is -96, the value such a byte has where plain char is signed, so
    // negative codes must be accepted too.
    const Case cases[] = {
        {'7', true, false, false, false},
        {'a', false, true, false, false},
        {'Z', false, false, true, false},
        {' ', false, false, false, true},
        {'\t', false, false, false, true},
        {'\v', false, false, false, true},
        {'\r', false, false, false, true},
        {'_', false, false, false, false},
        {0xa0, false, false, false, false},
        {0xe9, false, false, false, false},
        {static_cast<signed char>(0xa0), false, false, false, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.digit, Character::isDigit(c.code)) << c.code;
        EXPECT_EQ(c.lower, Character::isLowerCase(c.code)) << c.code;
        EXPECT_EQ(c.upper, Character::isUpperCase(c.code)) << c.code;
        EXPECT_EQ(c.lower || c.upper, Character::isLetter(c.code)) << c.code;
        EXPECT_EQ(c.lower || c.upper || c.digit, Character::isLetterOrDigit(c.code)) << c.code;
        EXPECT_EQ(c.whitespace, Character::isWhitespace(c.code)) << c.code;
    }
}
