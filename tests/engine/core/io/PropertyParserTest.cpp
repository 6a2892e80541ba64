/*
 * Builds io::PropertyParser from literal texts and checks the pairs it finds, the conversions of
 * their values and the errors it reports. A parser takes a text and a set name; the name serves
 * only in the failure messages seen here. The two helpers turn each outcome into a std::string:
 * messageOf for what a call throws, valueOf for what a lookup finds. Because messages are compared
 * whole, their wording and spacing are part of what the tests hold fixed.
 */
#include "io/PropertyParser.h"

#include "io/IOException.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

using io::PropertyParser;

// The formatted message of the io::IOException that the call throws, or "" when it throws none.
std::string messageOf(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const io::IOException& e)
    {
        // The text is copied into the returned std::string within this statement, so nothing
        // refers to the exception after the handler ends.
        return e.getMessage().format().c_str();
    }
    // Comparing with an expected message therefore also fails when the call throws nothing. An
    // exception of another type is not caught here and fails the test by itself.
    return "";
}

// getString gives null for a key that is not there, and a std::string must not be built from null.
// The substitute text also keeps a missing key apart from an empty value, which comes back as "".
std::string valueOf(const PropertyParser& parser, const char* key)
{
    const char* const value = parser.getString(key);
    return value ? value : "<missing>";
}

TEST(PropertyParser, ReadsKeysLowerCasedAndValuesTrimmed)
{
    const PropertyParser parser("Speed = 3\nname=  two words  ", "set");
    EXPECT_EQ(parser.getFloat("speed"), 3.f);
    EXPECT_EQ(valueOf(parser, "name"), "two words");
    // Only the stored key is lower-cased, not the one asked for: "Speed" in the text is found as
    // "speed", while asking for "Speed" fails and the message repeats it as asked.
    EXPECT_EQ(messageOf([&] { parser.getFloat("Speed"); }),
              "Failed to parse number, no key Speed in \"set\"");
}

struct TextCase
{
    const char* text;
    // Lower case, as the parser stores it, whatever case the text uses.
    const char* key;
    // The trimmed value, or "<missing>" when the text must not yield the key.
    const char* value;
};

class PropertyText : public testing::TestWithParam<TextCase>
{
};

TEST_P(PropertyText, GivesValueForKey)
{
    const TextCase& c = GetParam();
    const PropertyParser parser(c.text, "set");
    EXPECT_EQ(valueOf(parser, c.key), c.value) << "text: " << c.text;
}

// A semicolon ends a pair as a line break does, so "a = 1; B = two ;c=3" holds three pairs. Only
// the first equals sign splits a pair: "eq = x = y" gives "x = y". A comment needs no space before
// it, which cuts "a--b" to "a". Line breaks may stand on both sides of the equals sign, so
// "key\n=\n5" is one pair.
INSTANTIATE_TEST_SUITE_P(
    PropertyParser, PropertyText,
    testing::Values(TextCase{"-- comment\nx=1", "x", "1"},
                    // A comment takes its line break and the white space after it, joining the lines.
                    TextCase{"x=1 -- comment\n  y=2", "x", "1 y=2"},
                    TextCase{"x=1 -- comment\n  y=2", "y", "<missing>"}, TextCase{"url=a--b", "url", "a"},
                    // White space after the equals sign includes line breaks.
                    TextCase{"a=\nb=2", "a", "b=2"}, TextCase{"a=\nb=2", "b", "<missing>"},
                    TextCase{"a = 1; B = two ;c=3", "b", "two"}, TextCase{"a = 1; B = two ;c=3", "c", "3"},
                    TextCase{"a = 1; B = two ;c=3", "a", "1"}, TextCase{"eq = x = y", "eq", "x = y"},
                    TextCase{"crlf = 1 \r\nnext=2\r\n", "crlf", "1"}, TextCase{"key\n=\n5", "key", "5"},
                    TextCase{"empty=", "empty", ""}, TextCase{"--only a comment", "only", "<missing>"},
                    TextCase{"\t a=1\n\n\n--x\n--y\n b=2 ", "b", "2"}));

TEST(PropertyParser, TextEndsAtFirstNul)
{
    lang::String text;
    // The length is passed because the literal alone would end at its zero byte: 3 characters, the
    // zero and 3 more make 7, so "b=2" really is in the string.
    text.assign("a=1\0b=2", 7);
    const PropertyParser parser(text, "set");
    EXPECT_EQ(valueOf(parser, "a"), "1");
    EXPECT_FALSE(parser.hasKey("b"));
}

TEST(PropertyParser, KeyWithoutEqualsSignNamesKeyLineSetAndText)
{
    EXPECT_EQ(messageOf([] { PropertyParser("a=1\nkey word\n", "fx.txt"); }),
              "Missing \"key=<value>\" on line 2 of property set \"fx.txt\":\na=1\nkey word\n");
    // Lines are counted in the text without its comments, which the message shows.
    EXPECT_EQ(messageOf([] { PropertyParser("-- about\n\nLone", "s"); }),
              "Missing \"lone=<value>\" on line 1 of property set \"s\":\nLone");
}

TEST(PropertyParser, FailedResetKeepsNewTextAndEarlierPairs)
{
    PropertyParser parser("old=1", "first");
    // The last line has no equals sign, so the call throws after two pairs were read. Those pairs
    // must be found afterwards, though b stands before a in the text, and the old text and name
    // must be gone.
    EXPECT_NE(messageOf([&] { parser.reset("b=2\na=1\nbroken", "second"); }), "");
    EXPECT_FALSE(parser.hasKey("old"));
    EXPECT_EQ(valueOf(parser, "b"), "2");
    EXPECT_EQ(messageOf([&] { parser.getInt("zz"); }), "Failed to parse number, no key zz in \"second\"");
}

TEST(PropertyParser, ResetReplacesEverything)
{
    PropertyParser parser("a=1", "first");
    parser.reset("b=2", "second");
    EXPECT_FALSE(parser.hasKey("a"));
    EXPECT_EQ(parser.getInt("b"), 2);
}

// A value is read as a number first and must then be whole: "3.0" gives 3, while "2.5" fails with
// the extra note in the message. 1e20 exceeds even a 64-bit integer and gets the same plain
// message as a word.
TEST(PropertyParser, IntegersMustBeWholeNumbersInRange)
{
    const PropertyParser parser("whole=3.0\nhalf=2.5\nword=many\nhuge=1e20\nneg=-7", "set");
    EXPECT_EQ(parser.getInt("whole"), 3);
    EXPECT_EQ(parser.getInt("neg"), -7);
    EXPECT_EQ(messageOf([&] { parser.getInt("half"); }),
              "Failed to parse integer half from \"set\" (number is not integer)");
    EXPECT_EQ(messageOf([&] { parser.getInt("word"); }), "Failed to parse integer word from \"set\"");
    EXPECT_EQ(messageOf([&] { parser.getInt("huge"); }), "Failed to parse integer huge from \"set\"");
}

// The expected values, such as -12.5e2 = -1250, have exact binary forms, so plain equality is
// right. "2e" lacks the digits of its exponent and "." has no digit at all; neither may be read in
// part, for instance as 2.
TEST(PropertyParser, FloatsAreReadFromNumberText)
{
    const PropertyParser parser("a=-12.5e2\nb=.25\nword=fast\nexp=2e\npoint=.", "set");
    EXPECT_EQ(parser.getFloat("a"), -1250.f);
    EXPECT_EQ(parser.getFloat("b"), 0.25f);
    for (const char* key : {"word", "exp", "point"})
    {
        EXPECT_EQ(messageOf([&] { parser.getFloat(key); }),
                  std::string("Failed to parse number ") + key + " from \"set\"");
    }
}

struct BooleanCase
{
    const char* value;
    bool expected;
};

class PropertyBoolean : public testing::TestWithParam<BooleanCase>
{
};

TEST_P(PropertyBoolean, AcceptsWordsInAnyCase)
{
    // The joined string dies at the end of this declaration, so the lookup in the next statement
    // works only because the parser does not depend on the caller's buffer.
    const PropertyParser parser(std::string("flag=").append(GetParam().value).c_str(), "set");
    EXPECT_EQ(parser.getBoolean("flag"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(PropertyParser, PropertyBoolean,
                         testing::Values(BooleanCase{"Yes", true}, BooleanCase{"ENABLED", true},
                                         BooleanCase{"true", true}, BooleanCase{"1", true},
                                         BooleanCase{"No", false}, BooleanCase{"Disabled", false},
                                         BooleanCase{"FALSE", false}, BooleanCase{"0", false}));

TEST(PropertyParser, BooleanRejectsOtherWordsAndMissingKey)
{
    // "on" is not among the accepted words, and an unknown word throws instead of counting as
    // false.
    const PropertyParser parser("flag=on", "set");
    EXPECT_EQ(messageOf([&] { parser.getBoolean("flag"); }), "Failed to parse boolean flag from \"set\"");
    EXPECT_EQ(messageOf([&] { parser.getBoolean("other"); }),
              "Failed to parse boolean, no key other in \"set\"");
}

// Numbers beyond those needed are ignored: "1 2 3 4 5" read as a 4-vector gives 1 to 4. Too few
// numbers, or a word in a needed place, fail the whole vector. The two spaces after "from" belong
// to the expected message, and a missing key is reported in the words used for single numbers.
TEST(PropertyParser, VectorsReadOneNumberAfterAnother)
{
    const PropertyParser parser("v2=1.5 -2\nv3 = 1 2 3\nv4=1 2 3 4 5\nshort=1 2\nbad=1 x 3", "set");
    EXPECT_EQ(parser.getFloat2("v2"), math::float2(1.5f, -2));
    EXPECT_EQ(parser.getFloat3("v3"), math::float3(1, 2, 3));
    EXPECT_EQ(parser.getFloat4("v4"), math::float4(1, 2, 3, 4));
    EXPECT_EQ(messageOf([&] { parser.getFloat3("short"); }), "Failed to parse 3-vector short from  \"set\"");
    EXPECT_EQ(messageOf([&] { parser.getFloat3("bad"); }), "Failed to parse 3-vector bad from  \"set\"");
    EXPECT_EQ(messageOf([&] { parser.getFloat2("bad"); }), "Failed to parse 2-vector bad from  \"set\"");
    EXPECT_EQ(messageOf([&] { parser.getFloat4("short"); }), "Failed to parse 4-vector short from  \"set\"");
    EXPECT_EQ(messageOf([&] { parser.getFloat4("none"); }), "Failed to parse number, no key none in \"set\"");
}

TEST(PropertyParser, EmptyTextHasNoPairs)
{
    const PropertyParser parser("", "empty");
    EXPECT_EQ(parser.begin(), parser.end());
    EXPECT_EQ(parser.getString("a"), nullptr);
    EXPECT_FALSE(parser.hasKey(""));
    // The number and vector getters share this message; only getBoolean has its own.
    const std::string missing = "Failed to parse number, no key a in \"empty\"";
    EXPECT_EQ(messageOf([&] { parser.getFloat("a"); }), missing);
    EXPECT_EQ(messageOf([&] { parser.getInt("a"); }), missing);
    EXPECT_EQ(messageOf([&] { parser.getFloat2("a"); }), missing);
    EXPECT_EQ(messageOf([&] { parser.getFloat3("a"); }), missing);
    EXPECT_EQ(messageOf([&] { parser.getFloat4("a"); }), missing);
    EXPECT_EQ(messageOf([&] { parser.getBoolean("a"); }), "Failed to parse boolean, no key a in \"empty\"");
    // A parser that was never given a text answers lookups like one with an empty text.
    EXPECT_EQ(PropertyParser().getString("a"), nullptr);
}

TEST(PropertyParser, RepeatedKeyKeepsBothPairs)
{
    const PropertyParser parser("a=1\nb=0\na=2", "set");
    const std::string value = valueOf(parser, "a");
    // Either value is accepted, so callers must not rely on which of two equal keys a lookup
    // finds.
    EXPECT_TRUE(value == "1" || value == "2") << value;
    std::vector<std::string> walked;
    // Walking gives the pairs in the order of the text, a, b, a, and not sorted by key, with both
    // pairs of the repeated key present.
    for (auto it = parser.begin(); it != parser.end(); ++it)
    {
        walked.push_back(std::string(it.key()) + "=" + it.value());
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"a=1", "b=0", "a=2"}));
}

TEST(PropertyParser, LookupKeepsOutputWhenKeyIsMissing)
{
    const PropertyParser parser("alpha=1\nbeta=22\nalphabet=3", "set");
    lang::Array<char> out;
    ASSERT_TRUE(parser.get("beta", out));
    EXPECT_STREQ(out.data(), "22");
    // "alp" begins two stored keys but equals neither, so it is not found. Both failed lookups
    // must leave the "22" of the earlier one in out.
    EXPECT_FALSE(parser.get("alp", out));
    EXPECT_FALSE(parser.get("gamma", out));
    EXPECT_STREQ(out.data(), "22");
    // A key that is the start of a longer one is still told apart from it.
    EXPECT_EQ(valueOf(parser, "alpha"), "1");
    EXPECT_EQ(valueOf(parser, "alphabet"), "3");
    // A null key is answered with false and is not an error.
    EXPECT_FALSE(parser.hasKey(nullptr));
}

} // namespace
