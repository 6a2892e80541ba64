/*
 * Pins the property-list text form of the dictionary in both directions. ToString output is
 * compared letter for letter, then fed to FromString to show that the entries survive the round
 * trip. A table of small fragments, wrapped by one helper and flattened to key=value strings by
 * another, fixes how the reader treats odd elements. The last tests cover texts that must be
 * refused, and there the dictionary has to keep exactly the entries it had before.
 */
#include "Containers/DataDictionary.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

namespace
{

using Containers::DataDictionary;

// The first line of the written text, with its line break included, so expected texts are built by
// plain concatenation.
const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";

// Takes the length from the string itself instead of searching for the closing zero, so a stray
// zero inside the output would show up in a comparison.
std::string textOf(const DataDictionary& dictionary)
{
    lang::String text;
    dictionary.ToString(text);
    return std::string(text.c_str(), text.length());
}

// Gives the keys in stored order as standard strings, so that two dictionaries can be compared by
// order as well as by content.
std::vector<std::string> keysOf(const DataDictionary& dictionary)
{
    std::vector<std::string> keys;
    for (const lang::String& key : dictionary.GetKeys())
    {
        keys.push_back(key.c_str());
    }
    return keys;
}

// A property-list text around the given content of the root's dict.
std::string plist(const std::string& content)
{
    return declaration + "<plist version=\"1.0\"><dict>" + content + "</dict></plist>";
}

// Writing

TEST(DataDictionaryText, EmptyDictionaryIsTheDeclarationRootAndAnEmptyDict)
{
    const std::string expected = declaration + "<plist version=\"1.0\">\n    <dict />\n</plist>\n";
    const DataDictionary empty;
    EXPECT_EQ(expected, textOf(empty));
    // The size follows from the four lines, breaks included: 40 for the declaration, 22 for the
    // opening root, 13 for the indented empty dict and 9 for the closing root.
    EXPECT_EQ(84u, expected.size());

    DataDictionary read;
    EXPECT_TRUE(read.FromString(expected.c_str()));
    EXPECT_EQ(0, read.Size());
}

// Each level indents by four spaces. The array's keys "0", "1" and "2" do not appear in the text:
// its elements follow one another, and the reader has to derive the keys from their places. Bools
// become empty elements named after their value.
TEST(DataDictionaryText, EntriesAreWrittenOneElementPerLineAfterTheirKeys)
{
    DataDictionary dictionary;
    dictionary.AddValueString("name", "abc");
    DataDictionary* const position = new DataDictionary();
    position->AddValueDouble("0", 1.5);
    position->AddValueInteger("1", 2);
    position->AddValueBool("2", true);
    dictionary.AddValueArray("pos", position);
    dictionary.AddValueBool("off", false);
    EXPECT_EQ(declaration + "<plist version=\"1.0\">\n"
                            "    <dict>\n"
                            "        <key>name</key>\n"
                            "        <string>abc</string>\n"
                            "        <key>pos</key>\n"
                            "        <array>\n"
                            "            <real>1.50000000000000000</real>\n"
                            "            <integer>2</integer>\n"
                            "            <true />\n"
                            "        </array>\n"
                            "        <key>off</key>\n"
                            "        <false />\n"
                            "    </dict>\n"
                            "</plist>\n",
              textOf(dictionary));
}

// The stored double is written, so 0.1f shows the digits of its nearest binary value and not
// "0.1".
TEST(DataDictionaryText, FloatIsWrittenAsItsWidenedDouble)
{
    DataDictionary dictionary;
    dictionary.AddValueFloat("f", 0.1f);
    EXPECT_NE(std::string::npos, textOf(dictionary).find("<real>0.10000000149011612</real>"));
}

// Round trip

TEST(DataDictionaryText, ReadingTheWrittenTextGivesTheSameEntries)
{
    DataDictionary source;
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would not be an int expression.
    source.AddValueInteger("z", -2147483647 - 1);
    // These characters have a meaning in XML and must be escaped on writing and restored on
    // reading. The key "a&<key>" below puts the same demand on key text.
    source.AddValueString("special", "a & b < c > d \"e\" 'f'");
    source.AddValueString("lines", "one\ntwo\tthree");
    // An empty key is an ordinary key: it keeps its place in the order and its value can be looked
    // up.
    source.AddValueString("", "under the empty key");
    source.AddValueString("empty", "");
    source.AddValueDouble("big", 1e300);
    source.AddValueDouble("negative", -1e13);
    source.AddValueDouble("third", 1.0 / 3.0);
    source.AddValueBool("t", true);
    source.AddValueBool("f", false);
    source.AddValueString("a&<key>", "x");
    DataDictionary* const nested = new DataDictionary();
    DataDictionary* const array = new DataDictionary();
    array->AddValueInteger("0", 4);
    // The dictionary is added first and filled afterwards through the getter, which works because
    // the getter hands back the stored object.
    array->AddValueDictionary("1", new DataDictionary());
    array->GetValueDictionary("1")->AddValueString("deep", "value");
    nested->AddValueArray("items", array);
    source.AddValueDictionary("nested", nested);

    DataDictionary read;
    ASSERT_TRUE(read.FromString(textOf(source).c_str()));
    EXPECT_EQ(keysOf(source), keysOf(read));
    EXPECT_EQ(-2147483647 - 1, read.GetValueInteger("z"));
    EXPECT_STREQ("a & b < c > d \"e\" 'f'", read.GetValueString("special").c_str());
    EXPECT_STREQ("one\ntwo\tthree", read.GetValueString("lines").c_str());
    EXPECT_STREQ("under the empty key", read.GetValueString("").c_str());
    // The string getter gives an empty text for a missing key too, so only ContainsKey proves that
    // the empty string was read. The false bool under f needs the same check.
    EXPECT_TRUE(read.ContainsKey("empty"));
    EXPECT_STREQ("", read.GetValueString("empty").c_str());
    EXPECT_EQ(1e300, read.GetValueDouble("big"));
    EXPECT_EQ(-1e13, read.GetValueDouble("negative"));
    EXPECT_EQ(1.0 / 3.0, read.GetValueDouble("third"));
    EXPECT_TRUE(read.GetValueBool("t"));
    EXPECT_TRUE(read.ContainsKey("f"));
    EXPECT_FALSE(read.GetValueBool("f"));
    EXPECT_STREQ("x", read.GetValueString("a&<key>").c_str());
    const DataDictionary* const items = read.GetValueDictionaryAtPath("nested/items");
    ASSERT_NE(nullptr, items);
    EXPECT_EQ((std::vector<std::string>{"0", "1"}), keysOf(*items));
    EXPECT_EQ(4, items->GetValueInteger(0));
    // Array positions serve as path steps, so "1" names the second element of items.
    EXPECT_STREQ("value", read.GetValueDictionaryAtPath("nested/items/1")->GetValueString("deep").c_str());
}

// Reading drops leading and trailing spaces and reduces a run of them to one, so such strings do
// not survive a round trip unchanged. The line break and tab in the round-trip test do.
TEST(DataDictionaryText, SpacesInStringsAreCondensed)
{
    DataDictionary source;
    source.AddValueString("s", "  two  spaces ");
    DataDictionary read;
    ASSERT_TRUE(read.FromString(textOf(source).c_str()));
    EXPECT_STREQ("two spaces", read.GetValueString("s").c_str());
}

// FromString does not clear first. An existing key takes the new value at its old position, 3 for
// 2 here, and unknown keys are appended, so a caller wanting only the text's entries must call
// Clear beforehand.
TEST(DataDictionaryText, ReadingMergesIntoExistingEntries)
{
    DataDictionary dictionary;
    dictionary.AddValueInteger("kept", 1);
    dictionary.AddValueInteger("replaced", 2);
    ASSERT_TRUE(dictionary.FromString(
        plist("<key>replaced</key><integer>3</integer><key>new</key><integer>4</integer>").c_str()));
    EXPECT_EQ((std::vector<std::string>{"kept", "replaced", "new"}), keysOf(dictionary));
    EXPECT_EQ(3, dictionary.GetValueInteger("replaced"));
}

// The element reader

struct ReaderCase
{
    // Becomes part of the test's name, so it must be unique in the table and consist of letters,
    // digits or underscores.
    const char* name;
    // Goes inside the root's dict, so it holds only the elements and neither declaration nor root.
    const char* content;
    // Keys and values as key=value, in key order, with values as GetValueString or GetValueInteger read them.
    std::vector<std::string> entries;
};

// Tries the getters in turn and relies on their defaults for a wrong type: a non-empty string
// first, then a nested container, then a nonzero number, then a bool. Numbers go through the
// double getter and print six decimals, so integer 6 becomes "b=6.000000". An empty string, a zero
// and a false all end as "0" and cannot be told apart. Nested entries each end with a semicolon,
// as in "a={0=x;2=y;}".
std::string describe(const DataDictionary& dictionary, const lang::String& key)
{
    const lang::String text = dictionary.GetValueString(key);
    if (text.length() > 0)
    {
        return std::string(key.c_str()) + "=" + text.c_str();
    }
    if (dictionary.GetValueDictionary(key))
    {
        std::string nested = std::string(key.c_str()) + "={";
        for (const lang::String& inner : dictionary.GetValueDictionary(key)->GetKeys())
        {
            nested += describe(*dictionary.GetValueDictionary(key), inner) + ";";
        }
        return nested + "}";
    }
    if (dictionary.GetValueDouble(key) != 0.0)
    {
        return std::string(key.c_str()) + "=" + std::to_string(dictionary.GetValueDouble(key));
    }
    return std::string(key.c_str()) + "=" + (dictionary.GetValueBool(key) ? "true" : "0");
}

class DataDictionaryReader : public testing::TestWithParam<ReaderCase>
{
};

// Parsing must succeed for each row, however odd its elements: the reader skips or defaults what
// it does not understand and does not reject the whole text.
TEST_P(DataDictionaryReader, AddsTheEntriesTheElementsDescribe)
{
    DataDictionary dictionary;
    ASSERT_TRUE(dictionary.FromString(plist(GetParam().content).c_str()));
    std::vector<std::string> entries;
    for (const lang::String& key : dictionary.GetKeys())
    {
        entries.push_back(describe(dictionary, key));
    }
    EXPECT_EQ(GetParam().entries, entries);
}

// Two rules explain many rows. In an array each child takes a position, value or not: x is at 0,
// the comment uses up 1, so y lands at 2. In a dict a key serves just the next element, so an
// unknown date uses it up and the string after it goes under the empty key. Integers read leading
// digits, 12 from "12abc", and stop at 2147483647. A value is taken only from a first child that
// is text, so a comment before the 5 gives 0.
const ReaderCase readerCases[] = {
    {"CommentCountsAPositionInAnArray",
     "<key>a</key><array><string>x</string><!-- c --><string>y</string></array>",
     {"a={0=x;2=y;}"}},
    {"KeyInsideAnArrayCountsAPosition",
     "<key>a</key><array><key>k</key><string>y</string></array>",
     {"a={1=y;}"}},
    {"ValueWithoutKeyGoesUnderTheEmptyKey", "<string>x</string>", {"=x"}},
    {"TwoKeysInARowLoseTheFirst", "<key>a</key><key>b</key><string>x</string>", {"b=x"}},
    {"UnknownElementBetweenKeyAndValue", "<key>a</key><date>d</date><string>x</string>", {"=x"}},
    {"ElementNamesAreCaseSensitive",
     "<key>a</key><Integer>5</Integer><key>b</key><integer>6</integer>",
     {"b=6.000000"}},
    {"IntegerTakesLeadingDigits",
     "<key>a</key><integer>12abc</integer><key>b</key><integer>abc</integer>",
     {"a=12.000000", "b=0"}},
    {"IntegerBeyondTheRangeIsClamped", "<key>a</key><integer>99999999999</integer>", {"a=2147483647.000000"}},
    {"EmptyValueElements",
     "<key>s</key><string/><key>i</key><integer/><key>r</key><real/><key>t</key><true>junk</true>",
     {"s=0", "i=0", "r=0", "t=true"}},
    {"EmptyKeyElementIsTheEmptyKey", "<key/><string>x</string>", {"=x"}},
    {"ValueWhoseFirstChildIsNotTextReadsEmpty", "<key>i</key><integer><!-- c -->5</integer>", {"i=0"}},
    {"HugeRealReadsBack", "<key>r</key><real>1e300</real>", {"r=" + std::to_string(1e300)}},
    {"LastValueUnderAKeyStays", "<key>a</key><string>x</string><key>a</key><string>y</string>", {"a=y"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, DataDictionaryReader, testing::ValuesIn(readerCases),
                         [](const testing::TestParamInfo<ReaderCase>& info) { return info.param.name; });

// Only the structure counts: the first element's child is read as the container, whatever the
// element is called.
TEST(DataDictionaryText, RootNameAndAttributesAreNotChecked)
{
    DataDictionary dictionary;
    EXPECT_TRUE(dictionary.FromString("<other><dict><key>a</key><integer>1</integer></dict></other>"));
    EXPECT_EQ(1, dictionary.GetValueInteger("a"));
}

// The root array's elements go straight into the dictionary under "0" and "1", just as a nested
// array would store them.
TEST(DataDictionaryText, RootHoldingAnArrayFillsPositionKeys)
{
    DataDictionary dictionary;
    EXPECT_TRUE(
        dictionary.FromString("<plist><array><integer>5</integer><integer>6</integer></array></plist>"));
    EXPECT_EQ((std::vector<std::string>{"0", "1"}), keysOf(dictionary));
}

TEST(DataDictionaryText, DocumentTypeLineIsSkipped)
{
    DataDictionary dictionary;
    EXPECT_TRUE(dictionary.FromString(
        (declaration + "<!DOCTYPE plist PUBLIC \"-//x//DTD PLIST 1.0//EN\" \"http://x/y.dtd\">\n"
                       "<plist version=\"1.0\"><dict><key>a</key><true/></dict></plist>")
            .c_str()));
    EXPECT_TRUE(dictionary.GetValueBool("a"));
}

// The cases are empty or plain text, elements left open, a root whose first child is text or a
// comment, a root without children, and a declaration alone. The entry added beforehand shows that
// a refused text leaves existing content untouched.
TEST(DataDictionaryText, TextThatIsNotAPropertyListAddsNothing)
{
    for (const char* text :
         {"", "plain words", "<plist><dict><key>a</key>", "<plist>text first<dict/></plist>",
          "<plist><!-- c --><dict/></plist>", "<plist/>", "<?xml version=\"1.0\" ?>"})
    {
        DataDictionary dictionary;
        dictionary.AddValueInteger("kept", 1);
        EXPECT_FALSE(dictionary.FromString(text)) << text;
        EXPECT_EQ((std::vector<std::string>{"kept"}), keysOf(dictionary)) << text;
    }
}

// Hostile texts from other players

TEST(DataDictionaryText, WrongTypedTitleReadsAsEmpty)
{
    DataDictionary dictionary;
    // The text decides the type of a value, so code expecting a string may meet a dict. Both
    // getters must then give their defaults and not misread the nested object.
    ASSERT_TRUE(dictionary.FromString(
        plist("<key>title</key><dict><key>x</key><integer>1</integer></dict>").c_str()));
    EXPECT_STREQ("", dictionary.GetValueString("title").c_str());
    EXPECT_EQ(0, dictionary.GetValueInteger("title"));
}

// The elements are opened and never closed. At 100000 levels, a reader that called itself once per
// level without a limit could exhaust the stack, so the refusal has to come before that. Size 0
// shows that no partly read level is left behind.
TEST(DataDictionaryText, DeepNestingIsRefusedWithoutCrashing)
{
    for (const int depth : {200, 100000})
    {
        std::string text = "<plist>";
        for (int i = 0; i < depth; ++i)
        {
            text += "<dict><key>a</key>";
        }
        DataDictionary dictionary;
        EXPECT_FALSE(dictionary.FromString(text.c_str())) << depth;
        EXPECT_EQ(0, dictionary.Size());
    }
}

// The counterpart of the refusal above: 60 nested arrays must still be accepted, so a depth limit
// may not be set below that. Only the outermost array is stored under "a"; further in, the key
// elements merely use up position 0 and the next array sits at "1".
TEST(DataDictionaryText, ModerateNestingIsRead)
{
    std::string text = "<plist><dict>";
    for (int i = 0; i < 60; ++i)
    {
        text += "<key>a</key><array>";
    }
    for (int i = 0; i < 60; ++i)
    {
        text += "</array>";
    }
    text += "</dict></plist>";
    DataDictionary dictionary;
    EXPECT_TRUE(dictionary.FromString(text.c_str()));
    EXPECT_NE(nullptr, dictionary.GetValueArray("a"));
}

} // namespace
