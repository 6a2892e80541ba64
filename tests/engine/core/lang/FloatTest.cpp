/*
 * Covers how lang::Float::parse reads prefixes of text, reports errors and moves an end pointer.
 */
#include "lang/Float.h"
#include "lang/FormatException.h"

#include "engine/core/lang/StringPrinter.h"

#include <gtest/gtest.h>

#include <cfloat>

TEST(Float, ParsesWithoutThrowingForTextWithoutDigits)
{
    EXPECT_EQ(0.0f, lang::Float::parse("abc"));
    EXPECT_EQ(0.0f, lang::Float::parse("."));
    EXPECT_EQ(-1250.0f, lang::Float::parse("  -12.5e2x"));
}

TEST(Float, ThrowsForScanErrorsUnlessAskedForTheCode)
{
    try
    {
        // A lone "." gives 0, but a point followed by another character is an error, which throws
        // when no error pointer is passed.
        lang::Float::parse(".x");
        ADD_FAILURE() << "no exception";
    }
    catch (const lang::FormatException& e)
    {
        EXPECT_EQ(lang::String("Double::parse(.x) failed"), e.getMessage().format());
    }
    int error = 0;
    const char* end = nullptr;
    EXPECT_EQ(0.0f, lang::Float::parse("2e+y", &end, &error));
    EXPECT_EQ(lang::String::ERROR_EXPONENT_WITHOUT_DIGITS, error);
}

TEST(Float, ContinuesWhereThePreviousNumberStopped)
{
    const char* text = "1 -2.5 3e1";
    // The start is passed by value before the call overwrites text, so the next call resumes at "
    // -2.5".
    const float x = lang::Float::parse(text, &text);
    const float y = lang::Float::parse(text, &text);
    const float z = lang::Float::parse(text, &text);
    EXPECT_EQ(1.0f, x);
    EXPECT_EQ(-2.5f, y);
    EXPECT_EQ(30.0f, z);
}

TEST(Float, NamesTheNormalLimits)
{
    // FLT_MIN is the smallest normal float, not the smallest subnormal one.
    EXPECT_EQ(FLT_MIN, lang::Float::MIN_VALUE);
    EXPECT_EQ(FLT_MAX, lang::Float::MAX_VALUE);
}
