/*
 * Exercises lang::String through its public calls: growth, assignment, copying and moving,
 * searching, comparing, splitting and the static scanners. Up to fifteen characters fit in a
 * buffer inside the object and longer texts live on the heap, so several tests use lengths on both
 * sides of that limit. Some calls take their source from the string they change, which works only
 * if the source is kept until it has been copied. Table-driven tests print the input on failure to
 * identify the row.
 */
#include "lang/String.h"

#include "engine/core/lang/StringPrinter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using lang::String;

namespace
{

std::vector<String> toVector(const lang::Array<String>& segments)
{
    return std::vector<String>(segments.begin(), segments.end());
}

} // namespace

TEST(String, GrowsByHalfOrToWhatIsNeeded)
{
    struct Case
    {
        int initial;
        int appended;
        int capacity;
    };
    // A full string grows to the larger of one and a half times its capacity, rounded down, and
    // the length needed: 15 + 7 = 22, 22 + 11 = 33, 33 + 16 = 49. Adding 30 to 15 needs 45, which
    // is more than 22, so the capacity becomes exactly 45.
    const Case cases[] = {{0, 15, 15}, {15, 1, 22}, {22, 1, 33}, {33, 1, 49}, {0, 100, 100}, {15, 30, 45}};
    for (const Case& c : cases)
    {
        String s;
        s.append(c.initial, 'a');
        s.append(c.appended, 'b');
        EXPECT_EQ(c.capacity, s.capacity()) << c.initial << " + " << c.appended;
        EXPECT_EQ(c.initial + c.appended, s.length());
        // The terminator is not part of the capacity: 15 characters fit a capacity of 15 with the
        // zero behind them.
        EXPECT_EQ('\0', s.c_str()[s.length()]);
    }
}

TEST(String, KeepsCapacityWhenShortened)
{
    String s;
    s.append(40, 'x');
    s.erase(3);
    s.assign("ab", 2);
    // Neither the erase nor the shorter assign lowers the capacity that the 40 characters reached.
    EXPECT_EQ(40, s.capacity());
    EXPECT_EQ(String("ab"), s);
}

TEST(String, AssignsFromItsOwnContent)
{
    String byRange("hello world");
    // Source and target are the same buffer, so the five characters from index 6 have to reach the
    // front before anything overwrites or cuts them.
    byRange.assign(byRange, 6, 5);
    EXPECT_EQ(String("world"), byRange);

    String byPointer("hello world");
    // A bare pointer into the buffer gives the same overlap, but now no String argument reveals
    // it.
    byPointer.assign(byPointer.c_str() + 6, 5);
    EXPECT_EQ(String("world"), byPointer);

    String heap("a long string that lives on the heap");
    heap.assign(heap, 2, String::END);
    EXPECT_EQ(String("long string that lives on the heap"), heap);
}

TEST(String, AppendsItsOwnContentAcrossGrowth)
{
    // The inline buffer is replaced by the heap pointer while growing; the source must survive that.
    String inlineText("abcdefghijklmno");
    // Fifteen characters fill the inline buffer, so fifteen more force the move to the heap.
    inlineText.append(inlineText.c_str(), 15);
    EXPECT_EQ(String("abcdefghijklmnoabcdefghijklmno"), inlineText);

    String heapText("0123456789abcdefghijklmn");
    // Here the source lies in the heap block that growth replaces: 24 characters plus the 14 from
    // index 10 make 38.
    heapText.append(heapText, 10, String::END);
    EXPECT_EQ(String("0123456789abcdefghijklmnabcdefghijklmn"), heapText);
}

TEST(String, ClampsRangesToTheContent)
{
    String s("abc");
    // Index 5 is past the end of the three-character source, so nothing is appended.
    s.append(String("xyz"), 5, 2);
    EXPECT_EQ(String("abc"), s);
    // A negative start is raised to 0 and the count stays 2, which gives xy; counting from -4
    // would leave nothing.
    s.assign(String("xyz"), -4, 2);
    EXPECT_EQ(String("xy"), s);
    s.erase(1, 100);
    EXPECT_EQ(String("x"), s);
}

TEST(String, CopiesAreDeep)
{
    String original("a text longer than fifteen bytes");
    String copy(original);
    copy.erase(0, 2);
    EXPECT_EQ(String("a text longer than fifteen bytes"), original);
    original = copy;
    EXPECT_EQ(copy, original);
    // Equal text at different addresses shows that the assignment copied the characters and did
    // not share the block.
    EXPECT_NE(copy.c_str(), original.c_str());
}

TEST(String, MovesWithoutShrinkingTheTarget)
{
    String source("a text longer than fifteen bytes");
    const char* const block = source.c_str();
    // The cast does what std::move does. The heap block changes owner, so its address stays the
    // same and the source is left empty.
    String moved(static_cast<String&&>(source));
    EXPECT_EQ(block, moved.c_str());
    EXPECT_EQ(0, source.length());

    String roomy;
    roomy.append(100, 'r');
    // The target already has room for 100, more than the temporary, and a move must not trade that
    // for the smaller capacity.
    roomy = String("a text longer than fifteen bytes");
    EXPECT_EQ(100, roomy.capacity());
    EXPECT_EQ(String("a text longer than fifteen bytes"), roomy);

    String small("s");
    // A target with little room takes over the block, the same one that source allocated at the
    // start.
    small = static_cast<String&&>(moved);
    EXPECT_EQ(block, small.c_str());
    EXPECT_EQ(String(""), moved);
}

TEST(String, CopiesIntoBuffers)
{
    const String s("abcdef");
    char small[4] = {'?', '?', '?', '?'};
    // The size includes the terminator, so 4 leaves room for three characters.
    s.get(small, 4);
    EXPECT_STREQ("abc", small);

    char range[4] = {'?', '?', '?', '?'};
    // The arguments are a begin and an end index, so 2 to 5 copies three characters. No terminator
    // is added, which leaves the last marker in place.
    s.getChars(2, 5, range);
    EXPECT_EQ(0, std::string(range, 4).compare("cde?"));
    // An end before the begin copies nothing, so the c from the previous call remains.
    s.getChars(4, 2, range);
    EXPECT_EQ('c', range[0]);
}

TEST(String, FindsOccurrences)
{
    const String s("abcdefcd");
    struct Case
    {
        const char* needle;
        int from;
        int first;
        int last;
    };
    // Each row holds the needle, the start index, the first match at or after it and the last
    // match at or before it. In abcdefcd the text cd starts at 2 and 6, so from 3 the forward
    // search gives 6 and the backward one 2. A negative start counts as 0 forwards but finds
    // nothing backwards. An empty needle is not found forwards, while backwards it matches at the
    // start index.
    const Case cases[] = {
        {"cd", 0, 2, -1},   {"cd", 3, 6, 2},          {"cd", 100, -1, 6}, {"", 0, -1, 0}, {"", 3, -1, 3},
        {"xyz", 0, -1, -1}, {"abcdefcdX", 0, -1, -1}, {"a", -5, 0, -1},   {"d", 7, 7, 7},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.first, s.indexOf(String(c.needle), c.from)) << c.needle << " from " << c.from;
        EXPECT_EQ(c.last, s.lastIndexOf(String(c.needle), c.from)) << c.needle << " from " << c.from;
    }
    EXPECT_EQ(-1, String().indexOf(String("a"), 0));
    EXPECT_EQ(2, String("abcdef").lastIndexOf(String("cd"), 100));
}

TEST(String, ComparesPrefixesAndSuffixes)
{
    const String s("prefix.plist");
    EXPECT_TRUE(s.startsWith(String("pre")));
    // Empty text is treated differently at the two ends: an empty prefix is refused, even by an
    // empty string, while an empty suffix is accepted.
    EXPECT_FALSE(s.startsWith(String("")));
    EXPECT_FALSE(String("").startsWith(String("")));
    EXPECT_FALSE(s.startsWith(String("prefix.plist+")));
    EXPECT_TRUE(s.endsWith(String(".plist")));
    EXPECT_TRUE(s.endsWith(String("")));
    EXPECT_FALSE(s.endsWith(String("x.plist+")));

    // Index 7 is the p after the dot, and five bytes from there reach exactly the end of the
    // twelve-byte string. From index 8 the same length would run past the end, so that region does
    // not match.
    EXPECT_TRUE(s.regionMatches(7, String("a plist"), 2, 5));
    EXPECT_TRUE(s.regionMatches(0, String("x"), 0, 0));
    EXPECT_FALSE(s.regionMatches(8, String("plist"), 0, 5));
    EXPECT_FALSE(s.regionMatches(-1, String("plist"), 0, 1));
}

TEST(String, OrdersBytesUnsignedAndShorterFirst)
{
    struct Case
    {
        const char* a;
        const char* b;
        int sign;
    };
    // The byte 0xE9 is 233 unsigned but negative where char is signed, and it has to sort after z,
    // which is 122.
    const Case cases[] = {{"abc", "abc", 0}, {"ab", "abc", -1}, {"abc", "ab", 1},
                          {"abd", "abc", 1}, {"\xe9", "z", 1},  {"", "", 0}};
    for (const Case& c : cases)
    {
        const int order = String(c.a).compare(c.b);
        // Only the sign of the result matters, so it is reduced to -1, 0 or 1 before comparing.
        EXPECT_EQ(c.sign, (order > 0) - (order < 0)) << c.a << " vs " << c.b;
        EXPECT_EQ(c.sign < 0, String(c.a) < String(c.b)) << c.a << " vs " << c.b;
        EXPECT_EQ(c.sign == 0, String(c.a) == c.b);
    }
}

TEST(String, EqualityNeedsEqualLengths)
{
    String withNul;
    // The explicit length stores the zero byte as content, giving a length of 4. A comparison that
    // stopped at the first zero would call this equal to ab.
    withNul.assign("ab\0c", 4);
    EXPECT_FALSE(withNul == String("ab"));
    EXPECT_FALSE(withNul == "ab");
    // A null C string compares equal to an empty String.
    EXPECT_TRUE(String() == nullptr);
    EXPECT_EQ(String("ab") + "cd", String("abcd"));
    EXPECT_EQ(String("ab") + String("cd"), String("abcd"));
}

TEST(String, SplitsKeepingEmptySegments)
{
    struct Case
    {
        const char* text;
        const char* separator;
        std::vector<String> segments;
    };
    // The number of segments is one more than the number of separators found, so a separator at
    // either end adds an empty segment and empty text gives one. An empty separator splits
    // nothing.
    const Case cases[] = {
        {"a,,b", ",", {"a", "", "b"}},
        {"a,b,", ",", {"a", "b", ""}},
        {",a", ",", {"", "a"}},
        {"", ",", {""}},
        {"abc", "", {"abc"}},
        {"abc", ",", {"abc"}},
        {"1::2::3", "::", {"1", "2", "3"}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.segments, toVector(String(c.text).split(String(c.separator)))) << c.text;
    }
}

TEST(String, TrimsOnlyAsciiWhitespace)
{
    EXPECT_EQ(String(""), String(" \t\n").trim());
    EXPECT_EQ(String("a b"), String("\r\n a b \f\v").trim());
    // The byte 0xA0 can be the tail of a multibyte UTF-8 character, so removing it as a space
    // could break the text.
    EXPECT_EQ(String("\xa0x"), String(" \xa0x ").trim());
}

TEST(String, ChangesCaseOfAsciiLettersOnly)
{
    // Bytes above 127 stay as they are, which keeps the two-byte letters whole. The literals are
    // split because the E or e that follows would be read as another hex digit of the escape.
    EXPECT_EQ(String("STRA\xc3\x9f"
                     "E \xc3\xa4!"),
              String("stra\xc3\x9f"
                     "e \xc3\xa4!")
                  .toUpperCase());
    EXPECT_EQ(String("abc \xc3\x84"), String("ABC \xc3\x84").toLowerCase());
    EXPECT_EQ(String("{ a }"), String("{ a }").replace('x', ' '));
    EXPECT_EQ(String("  a  "), String("{ a }").replace('{', ' ').replace('}', ' '));
}

TEST(String, ScansWords)
{
    char word[4];
    const char* rest = nullptr;
    // Leading blanks are skipped. A room of 4 holds three letters and the terminator, yet rest
    // points behind the whole five-letter word, so a following scan does not start in its middle.
    EXPECT_EQ(3, String::scanString("  RANGE 1 2", word, sizeof word, &rest));
    EXPECT_STREQ("RAN", word);
    EXPECT_STREQ(" 1 2", rest);
    EXPECT_EQ(2, String::scanString(" ab", word, sizeof word, nullptr));
    EXPECT_STREQ("ab", word);
    EXPECT_EQ(0, String::scanString("   ", word, sizeof word, &rest));
    EXPECT_STREQ("", word);
}

TEST(String, ScansDecimalNumbers)
{
    struct Case
    {
        const char* text;
        double value;
        int end;
        int error;
    };
    const double inf = HUGE_VAL;
    // The end column is the index of the character that stopped the scan, such as 9 for the x in
    // the first row. If the text runs out first, it is the index of the last character, such as 4
    // for 1.5e3. An exponent cut off by the end of the text gives 0 without an error, while a
    // wrong character in its place sets one. The letter d starts an exponent just as e does, so
    // 3.d2 is 300.
    const Case cases[] = {
        {"  -12.5e2x", -1250, 9, 0},
        {"1.5e3", 1500, 4, 0},
        {"1e", 0, 1, 0},
        {"1e-", 0, 2, 0},
        {".x", 0, 1, String::ERROR_POINT_WITHOUT_DIGITS},
        {"2e+y", 0, 3, String::ERROR_EXPONENT_WITHOUT_DIGITS},
        {"12.", 12, 2, 0},
        {"1e400", inf, 4, 0},
        {"-1e400", -inf, 5, 0},
        {"abc", 0, 0, 0},
        {"", 0, 0, 0},
        {"   ", 0, 2, 0},
        {"+", 0, 0, 0},
        {".", 0, 0, 0},
        {".25", 0.25, 2, 0},
        {"7 8", 7, 1, 0},
        {"3.d2", 300, 3, 0},
    };
    for (const Case& c : cases)
    {
        const char* end = nullptr;
        // The -1 would remain if a successful scan stored no code, so success has to write 0
        // itself.
        int error = -1;
        const double value = String::scanDouble(c.text, &end, &error);
        EXPECT_DOUBLE_EQ(c.value, value) << c.text;
        EXPECT_EQ(c.end, end - c.text) << c.text;
        EXPECT_EQ(c.error, error) << c.text;
    }
    EXPECT_DOUBLE_EQ(-1250, String::scanDouble("  -12.5e2x", nullptr, nullptr));
    // Digits past the eighteenth keep shrinking by a tenth.
    EXPECT_NEAR(9e-19, String::scanDouble("0.0000000000000000009", nullptr, nullptr), 1e-33);
}
