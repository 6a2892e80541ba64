/*
 * Tests lang::Format, which replaces {index} or {index,picture} in a pattern with Formattable
 * arguments. Most cases are tables of pattern and expected text run through the helper formatted,
 * and malformed patterns go through errorOf, which turns the exception into its message. Further
 * tests cover output into buffers that are too small, results longer than the internal scratch
 * space, and the limit of ten arguments. The largest one compares number output with snprintf over
 * thousands of values.
 */
#include "lang/Format.h"
#include "lang/FormatException.h"

#include "engine/core/lang/StringPrinter.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

using lang::Format;
using lang::Formattable;
using lang::String;

namespace
{

String formatted(const char* pattern, const Formattable& a0 = Formattable(),
                 const Formattable& a1 = Formattable(), const Formattable& a2 = Formattable())
{
    return Format(String(pattern), a0, a1, a2).format();
}

// Hands back a plain text when nothing is thrown, so a missing error shows as a failed comparison.
String errorOf(const Format& format)
{
    try
    {
        format.format();
    }
    catch (const lang::FormatException& e)
    {
        return e.getMessage().format();
    }
    return String("no error");
}

} // namespace

TEST(Format, InsertsArgumentsByPicture)
{
    struct Case
    {
        const char* pattern;
        Formattable argument;
        const char* expected;
    };
    // Zeros before the point set the minimum width, sign included, so -2.9 with 0000 gives -003.
    // Places after the point set the decimals, and # adds no width. The letters i, d and x
    // truncate first: -2.9 becomes -2, which is fffffffe in hex, and 3e10 stops at the largest
    // int. Text ignores its picture, and an empty argument writes nothing.
    const Case cases[] = {
        {"Profile{0}", 2, "Profile2"},
        {"{0}", 12.5, "12.5"},
        {"{0}", 6.75, "6.75"},
        {"{0,0000}", 6.75, "0007"},
        {"{0,0000}", -2.9, "-003"},
        {"{0,00}", 6.75, "07"},
        {"{0,#.##}", 6.75, "6.75"},
        {"{0,#.##}", -2.9, "-2.90"},
        {"{0,0.0}", 6.75, "6.8"},
        {"{0,0.0}", -2.9, "-2.9"},
        {"{0,i}", 6.75, "6"},
        {"{0,i}", -2.9, "-2"},
        {"{0,x}", 6.75, "6"},
        {"{0,x}", -2.9, "fffffffe"},
        {"0x{0,X}", 255, "0xFF"},
        {"{0,d}", 3e10, "2147483647"},
        {"{0,}", 1.5, "1.5"},
        {"a{0}b", "text", "atextb"},
        {"{0,0000}", "pictures are for numbers", "pictures are for numbers"},
        {"[{0}]", Formattable(), "[]"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(String(c.expected), formatted(c.pattern, c.argument)) << c.pattern;
    }
}

TEST(Format, WritesDatesAndLevelIdentifiers)
{
    EXPECT_EQ(String("20120307"), formatted("{0,0000}{1,00}{2,00}", 2012, 3, 7));
    // A colon separates the picture just as a comma does.
    EXPECT_EQ(String("0105level06"), formatted("{0:00}{1:00}{2}", 1, 5, "level06"));
    EXPECT_EQ(String("ab"), formatted("{0}{1}", "a", String("b")));
}

TEST(Format, ReadsEscapesAndStrayBraces)
{
    struct Case
    {
        const char* pattern;
        const char* expected;
    };
    // A backslash makes the next character literal and vanishes at the end of the pattern. An
    // opening brace that ends the pattern is kept, as is a closing brace outside a field. An index
    // is one digit, so {12} selects argument 1, "y", and the 2 is skipped.
    const Case cases[] = {
        {"a\\{0}b", "a{0}b"}, {"\\\\{0}", "\\x"}, {"end\\", "end"}, {"open{", "open{"},
        {"}{0}}", "}x}"},     {"{12}", "y"},      {"", ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(String(c.expected), formatted(c.pattern, "x", "y")) << c.pattern;
    }
}

TEST(Format, ReportsMalformedPatterns)
{
    struct Case
    {
        const char* pattern;
        const char* message;
    };
    // Positions count from 0 in the pattern: in "ab{0" the index stands at 3. With a single
    // argument given, index 1 is already out of range.
    const Case cases[] = {
        {"{1}", "Failed to format \"{1}\", invalid argument index at 1"},
        {"ab{0", "Failed to format \"ab{0\", '}' not found after 3"},
        {"{}", "Failed to format \"{}\", argument index not found at 1"},
        {"x{a}", "Failed to format \"x{a}\", digit expected at 2"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(String(c.message), errorOf(Format(String(c.pattern), "only"))) << c.pattern;
    }
}

TEST(Format, ReportsFullSizeWhenCut)
{
    char one[1] = {'?'};
    // The returned size includes the terminator, so five letters give 6 even when just the
    // terminator fits.
    EXPECT_EQ(6, Format(String("hello")).format(one, 1));
    EXPECT_EQ('\0', one[0]);

    char eight[8];
    const Format twenty(String("{0}"), "12345678901234567890");
    EXPECT_EQ(21, twenty.format(eight, sizeof eight));
    EXPECT_STREQ("1234567", eight);

    char room[12];
    // The full text has 2 + 20 + 2 characters and a terminator, 25 in all; 12 bytes hold the first
    // 11 and the terminator.
    EXPECT_EQ(25, Format(String("ab{0}cd"), "12345678901234567890").format(room, sizeof room));
    EXPECT_STREQ("ab123456789", room);
    // A null buffer of size 0 serves to measure the result.
    EXPECT_EQ(6, Format(String("hello")).format(nullptr, 0));
}

TEST(Format, ReturnsLongResultsWhole)
{
    const String argument(std::string(590, 'z').c_str());
    const String result = Format(String("0123456789{0}"), argument).format();
    // Ten digits and 590 letters must come back uncut.
    EXPECT_EQ(600, result.length());
    EXPECT_TRUE(result.endsWith(String("zzz")));

    // Far more than the 31 characters of the number scratch buffer.
    char expected[400];
    // 1e300 prints as 301 digits, a point and two decimals, 304 characters, so 400 bytes suffice.
    std::snprintf(expected, sizeof expected, "%.2f", 1e300);
    EXPECT_EQ(String(expected), formatted("{0,#.##}", 1e300));
    EXPECT_EQ(String(std::string(40, '0').append("1").c_str()),
              formatted((std::string("{0,") + std::string(41, '0') + "}").c_str(), 1));
}

// Numbers are printed without printf where they can be; the text must be what printf makes of the picture's
// C format: "%g", "%0*.*f", "%.*f", or "%d", "%x" and "%X" of the number truncated to an int.
TEST(Format, NumbersReadAsPrintfWritesThem)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Picked around ties such as 0.5 and 2.5, the change of %g to exponents at 1000000, the limits
    // of int and of 64-bit integers, and values that are not finite.
    std::vector<double> numbers = {0.0,       -0.0,      0.4,          -0.4,          0.5,          -0.5,
                                   1.5,       2.5,       -2.5,         6.75,          -2.9,         999999.0,
                                   -999999.0, 1000000.0, -1000000.0,   999999.5,      123456.0,     1e15,
                                   1e18,      9.2e18,    -9.2e18,      9.3e18,        1e19,         1e300,
                                   INT_MAX,   INT_MIN,   2147483648.0, -2147483649.0, 4294967295.0, 1e-300,
                                   inf,       -inf,      std::nan("")};
    // The fixed seed keeps the engine's sequence the same from run to run.
    std::mt19937 random(52);
    for (int i = 0; i < 2000; ++i)
    {
        // Exponents run from -10 to 59, so values range from about a thousandth to beyond 1e18.
        const double magnitude = std::ldexp(1.0, static_cast<int>(random() % 70) - 10);
        const double value =
            (random() % 2 ? -1 : 1) * magnitude * std::uniform_real_distribution<>(1, 2)(random);
        numbers.push_back(value);
        numbers.push_back(std::trunc(value));
        // Rounding to halves yields many exact ties, where the choice between neighbours decides
        // the last digit.
        numbers.push_back(std::round(value * 2) / 2);
    }
    // Width and decimals are written out by hand as what the picture should mean, so the expected
    // text does not depend on the parser under test. In 00x the zeros have no effect, and the 36
    // zeros exceed the 31 characters of scratch space.
    const struct
    {
        const char* picture;
        int width;
        int decimals;
        char conversion;
    } pictures[] = {{"", 0, 0, 'g'},
                    {"0000", 4, 0, 'f'},
                    {"00", 2, 0, 'f'},
                    {"#", 0, 0, 'f'},
                    {"0", 1, 0, 'f'},
                    {"#.##", 0, 2, 'f'},
                    {"0.0", 1, 1, 'f'},
                    {"i", 0, 0, 'd'},
                    {"d", 0, 0, 'd'},
                    {"x", 0, 0, 'x'},
                    {"X", 0, 0, 'X'},
                    {"00x", 0, 0, 'x'},
                    {"000000000000000000000000000000000000", 36, 0, 'f'}};
    for (const double number : numbers)
    {
        // The limits are tested before the cast because converting an out-of-range double or NaN
        // to int is undefined in C++.
        const int truncated = std::isnan(number)                       ? 0
                              : number >= static_cast<double>(INT_MAX) ? INT_MAX
                              : number <= static_cast<double>(INT_MIN) ? INT_MIN
                                                                       : static_cast<int>(number);
        for (const auto& picture : pictures)
        {
            char expected[400];
            switch (picture.conversion)
            {
            case 'g':
                std::snprintf(expected, sizeof expected, "%g", number);
                break;
            case 'd':
                std::snprintf(expected, sizeof expected, "%d", truncated);
                break;
            case 'x':
                std::snprintf(expected, sizeof expected, "%x", static_cast<unsigned>(truncated));
                break;
            case 'X':
                std::snprintf(expected, sizeof expected, "%X", static_cast<unsigned>(truncated));
                break;
            default:
                if (picture.width > 0)
                {
                    // The stars take width and decimals from the arguments. For infinity and NaN
                    // printf pads with spaces despite the 0 flag, so width 4 gives " inf".
                    std::snprintf(expected, sizeof expected, "%0*.*f", picture.width, picture.decimals,
                                  number);
                }
                else
                {
                    std::snprintf(expected, sizeof expected, "%.*f", picture.decimals, number);
                }
                break;
            }
            // The comma is left out for an empty picture, giving <{0}>. The angle brackets expose
            // stray characters at either end.
            const std::string pattern =
                std::string("<{0") + (*picture.picture ? "," : "") + picture.picture + "}>";
            // An assertion stops at the first mismatch instead of reporting thousands.
            ASSERT_EQ(String((std::string("<") + expected + ">").c_str()), formatted(pattern.c_str(), number))
                << pattern << " of " << number;
        }
    }
}

TEST(Format, CopiesAtMostTenArguments)
{
    const Formattable arguments[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    // Twelve are offered and the first ten kept, so index 9 is the highest that can be used.
    const Format format(String("{9}"), 12, arguments);
    EXPECT_EQ(10, format.arguments());
    EXPECT_EQ(String("9"), format.format());
    EXPECT_EQ(Formattable::NUMBER, format.getArgument(3).type());
    EXPECT_DOUBLE_EQ(3, format.getArgument(3).doubleValue());

    Format withTen(String("{0}{9}"), 0, 1, 2, 3, 4, 5, 6, 7, 8, "nine");
    EXPECT_EQ(String("0nine"), withTen.format());
    // A new pattern leaves the stored arguments as they were, so {8} still finds 8 and argument 9
    // is still "nine".
    withTen.setPattern(String("{8}"));
    EXPECT_EQ(String("8"), withTen.format());
    EXPECT_EQ(String("nine"), withTen.getArgument(9).stringValue());
}
