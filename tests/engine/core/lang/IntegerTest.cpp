/*
 * Checks the value and the stopping point that Integer::parse yields for plain, signed, malformed
 * and oversized decimal text.
 */
#include "lang/Integer.h"

#include <gtest/gtest.h>

#include <climits>

TEST(Integer, ParsesDecimalTextAndSaturates)
{
    struct Case
    {
        const char* text;
        int value;
        // Offset where parsing stopped: leading space counts, and digits are consumed even after
        // the value saturates.
        int end;
    };
    const Case cases[] = {
        {" 42x", 42, 3},
        {"-17", -17, 3},
        {"+5", 5, 2},
        {"abc", 0, 0},
        {"0x1f", 0, 1},
        {"99999999999", INT_MAX, 11},
        {"-99999999999", INT_MIN, 12},
    };
    for (const Case& c : cases)
    {
        const char* end = nullptr;
        EXPECT_EQ(c.value, lang::Integer::parse(c.text, &end, nullptr)) << c.text;
        EXPECT_EQ(c.end, end - c.text) << c.text;
    }
    EXPECT_EQ(7, lang::Integer::parse("7"));
}
