/*
 * Checks number-to-text conversion by writing into a caller's buffer of BUFFER_SIZE and reading
 * the result back with strtod. Fixed samples pin the exact letters, extreme values test the buffer
 * limit, and a long seeded run compares the output with what printf would give.
 */
#include "Containers/TypeConverter.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace
{

using Containers::TypeConverter;

// The returned count must leave out the closing zero, as it does for snprintf, so it is checked
// against the text on each call.
std::string doubleText(double value)
{
    char buffer[TypeConverter::BUFFER_SIZE];
    const int count = TypeConverter::DoubleToString(value, buffer, sizeof buffer);
    EXPECT_EQ(static_cast<int>(std::string(buffer).size()), count);
    return buffer;
}

TEST(TypeConverter, WritesRealsWithSeventeenDecimals)
{
    EXPECT_EQ("1.50000000000000000", doubleText(1.5));
    EXPECT_EQ("-0.25000000000000000", doubleText(-0.25));
    EXPECT_EQ("123456789012.50000000000000000", doubleText(123456789012.5));
}

TEST(TypeConverter, FloatIsWrittenAsItsWidenedDouble)
{
    char buffer[TypeConverter::BUFFER_SIZE];
    TypeConverter::FloatToString(0.1f, buffer, sizeof buffer);
    EXPECT_STREQ("0.10000000149011612", buffer);
}

TEST(TypeConverter, IntegerAsDecimalText)
{
    char buffer[TypeConverter::BUFFER_SIZE];
    EXPECT_EQ(2, TypeConverter::IntegerToString(-7, buffer, sizeof buffer));
    EXPECT_STREQ("-7", buffer);
    TypeConverter::IntegerToString(-2147483647 - 1, buffer, sizeof buffer);
    EXPECT_STREQ("-2147483648", buffer);
}

// Fixed notation would need over 300 digits for 1e300 and would show 5e-324 as zero, so both need
// the exponent form. The comparison treats -0.0 and 0.0 as equal and so does not check the sign of
// zero.
TEST(TypeConverter, RealsOfAnyMagnitudeFitTheBufferAndReadBackExactly)
{
    for (const double value : {1e13, -1e12, -9.87654321e15, 1e300, -DBL_MAX, DBL_MAX, 0.1, 1.0 / 3.0, 1e-30,
                               -DBL_MIN, 5e-324, 0.0123456789012345678, -0.0})
    {
        const std::string text = doubleText(value);
        EXPECT_LT(text.size(), static_cast<size_t>(TypeConverter::BUFFER_SIZE));
        EXPECT_EQ(value, std::strtod(text.c_str(), nullptr)) << text;
    }
}

// The writer's text is printf's, whatever produces it: the fixed form where it fits and reads back.
TEST(TypeConverter, RealTextIsPrintfsFixedFormOrItsShortestExactForm)
{
    // A fixed seed repeats the same values on each run, so a failure can be reproduced.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> ordinary(-1e6, 1e6);
    for (int i = 0; i < 100000; ++i)
    {
        const uint64_t bits = random();
        double value;
        // Random bits reach all magnitudes as well as infinities and NaN; copying the bytes
        // reinterprets them without breaking aliasing rules.
        std::memcpy(&value, &bits, sizeof value);
        for (const double v :
             {value, ordinary(random), static_cast<double>(static_cast<float>(ordinary(random)))})
        {
            // The longest fixed form, -DBL_MAX, takes 328 characters: a sign, 309 digits, the
            // point and 17 decimals.
            char expected[400];
            // A length equal to BUFFER_SIZE already fails, as the closing zero needs a place. NaN
            // never equals itself, so without the isfinite test it would wrongly take the exponent
            // form.
            if (std::snprintf(expected, sizeof expected, "%18.17f", v) >= TypeConverter::BUFFER_SIZE ||
                (std::isfinite(v) && std::strtod(expected, nullptr) != v))
            {
                std::snprintf(expected, sizeof expected, "%.17g", v);
            }
            EXPECT_EQ(expected, doubleText(v));
        }
    }
}

TEST(TypeConverter, NonFiniteRealsReadBack)
{
    EXPECT_TRUE(std::isinf(std::strtod(doubleText(HUGE_VAL).c_str(), nullptr)));
    EXPECT_TRUE(std::isnan(std::strtod(doubleText(NAN).c_str(), nullptr)));
}

} // namespace
