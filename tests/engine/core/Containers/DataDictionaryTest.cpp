/*
 * Checks the keyed container from outside, through its add, read, replace, clear and path calls.
 * Each test builds its own dictionary, so no state passes between tests and they can run in any
 * order. Keys, or their positions in the list GetKeys returns, then lead back to the values, and
 * the expectations pin order, type and default results together. Nested dictionaries are created
 * with new and handed over without a matching delete, because the container owns what it is given.
 */
#include "Containers/DataDictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Containers::DataDictionary;

// Copies the keys into standard strings, in the container's own order, so that a test can compare
// the whole list in one expectation and get a readable list when it fails.
std::vector<std::string> keysOf(const DataDictionary& dictionary)
{
    std::vector<std::string> keys;
    for (const lang::String& key : dictionary.GetKeys())
    {
        keys.push_back(key.c_str());
    }
    return keys;
}

TEST(DataDictionary, NewDictionaryHasNoEntries)
{
    const DataDictionary dictionary;
    EXPECT_EQ(0, dictionary.Size());
    EXPECT_EQ(0, dictionary.GetKeys().size());
    EXPECT_FALSE(dictionary.ContainsKey(""));
    EXPECT_FALSE(dictionary.ContainsKey("a"));
}

// The keys are added out of alphabetical order on purpose: a container that sorted them would give
// a, b, c and fail here.
TEST(DataDictionary, KeysKeepTheOrderOfFirstAdding)
{
    DataDictionary dictionary;
    dictionary.AddValueInteger("b", 1);
    dictionary.AddValueInteger("a", 2);
    dictionary.AddValueInteger("c", 3);
    EXPECT_EQ((std::vector<std::string>{"b", "a", "c"}), keysOf(dictionary));
    EXPECT_EQ(3, dictionary.Size());
}

// Replacing must change neither the number of entries nor any position, since callers may read by
// index. After x changes from an integer to a string it still answers at position 0, while y and z
// stay at 1 and 2.
TEST(DataDictionary, AddingAnExistingKeyReplacesTheValueInPlace)
{
    DataDictionary dictionary;
    dictionary.AddValueInteger("x", 1);
    dictionary.AddValueInteger("y", 2);
    dictionary.AddValueInteger("z", 3);
    dictionary.AddValueString("x", "text");
    EXPECT_EQ((std::vector<std::string>{"x", "y", "z"}), keysOf(dictionary));
    EXPECT_EQ(3, dictionary.Size());
    EXPECT_STREQ("text", dictionary.GetValueString(0).c_str());
    // The old integer 1 must be gone, not hidden behind the new string, so the integer getter
    // falls back to its default.
    EXPECT_EQ(0, dictionary.GetValueInteger("x"));
    EXPECT_EQ(2, dictionary.GetValueInteger(1));
    EXPECT_EQ(3, dictionary.GetValueInteger(2));
}

// Ownership of the nested dictionary passes to the outer one when it is added, so the pointer must
// not be used once the same key is given a bool. The long string and the inner array give the
// deletion something to release at more than one level.
TEST(DataDictionary, ReplacingANestedDictionaryDeletesItWithItsContents)
{
    DataDictionary dictionary;
    DataDictionary* const nested = new DataDictionary();
    nested->AddValueString("deep", "a long enough string to live on the heap");
    nested->AddValueArray("list", new DataDictionary());
    dictionary.AddValueDictionary("n", nested);
    dictionary.AddValueBool("n", true);
    EXPECT_EQ(nullptr, dictionary.GetValueDictionary("n"));
    EXPECT_TRUE(dictionary.GetValueBool("n"));
}

// Covers each stored kind through its matching getter. The reals are compared exactly, without a
// tolerance, because storing must not round them.
TEST(DataDictionary, ValuesReadBackAsStored)
{
    DataDictionary dictionary;
    dictionary.AddValueBool("yes", true);
    dictionary.AddValueBool("no", false);
    dictionary.AddValueInteger("int", -42);
    dictionary.AddValueDouble("double", 0.1);
    dictionary.AddValueFloat("float", 0.1f);
    dictionary.AddValueString("string", "abc");
    EXPECT_TRUE(dictionary.GetValueBool("yes"));
    EXPECT_FALSE(dictionary.GetValueBool("no"));
    EXPECT_EQ(-42, dictionary.GetValueInteger("int"));
    EXPECT_EQ(0.1, dictionary.GetValueDouble("double"));
    EXPECT_EQ(static_cast<double>(0.1f), dictionary.GetValueDouble("float"));
    // Widening 0.1f gives about 0.10000000149, which is not the double 0.1. The float getter still
    // returns exactly 0.1f, as narrowing a widened float restores it.
    EXPECT_NE(0.1, dictionary.GetValueDouble("float"));
    EXPECT_EQ(0.1f, dictionary.GetValueFloat("float"));
    EXPECT_STREQ("abc", dictionary.GetValueString("string").c_str());
}

// A bool has no type of its own: its value picks between TYPE_TRUE and TYPE_FALSE. A null array or
// dictionary still reports its container type, and a missing key reports TYPE_NONE rather than
// failing.
TEST(DataDictionary, EachValueTellsItsType)
{
    DataDictionary dictionary;
    dictionary.AddValueBool("yes", true);
    dictionary.AddValueBool("no", false);
    dictionary.AddValueInteger("int", 1);
    dictionary.AddValueFloat("real", 1.5f);
    dictionary.AddValueString("string", "abc");
    dictionary.AddValueArray("array", nullptr);
    dictionary.AddValueDictionary("dict", nullptr);
    EXPECT_EQ(Containers::TYPE_TRUE, dictionary.GetValueType("yes"));
    EXPECT_EQ(Containers::TYPE_FALSE, dictionary.GetValueType("no"));
    EXPECT_EQ(Containers::TYPE_INTEGER, dictionary.GetValueType("int"));
    EXPECT_EQ(Containers::TYPE_REAL, dictionary.GetValueType("real"));
    EXPECT_EQ(Containers::TYPE_STRING, dictionary.GetValueType("string"));
    EXPECT_EQ(Containers::TYPE_ARRAY, dictionary.GetValueType("array"));
    EXPECT_EQ(Containers::TYPE_DICT, dictionary.GetValueType("dict"));
    EXPECT_EQ(Containers::TYPE_NONE, dictionary.GetValueType("missing"));
}

TEST(DataDictionary, RealGettersAlsoReadIntegers)
{
    DataDictionary dictionary;
    dictionary.AddValueInteger("width", 320);
    EXPECT_EQ(320.0, dictionary.GetValueDouble("width"));
    EXPECT_EQ(320.0f, dictionary.GetValueFloat("width"));
    EXPECT_EQ(320.0f, dictionary.GetValueFloat(0));
}

// Every getter on a missing key, a wrong type or a position outside the key list gives its default.
TEST(DataDictionary, GettersGiveDefaultsForMissingOrOtherTypes)
{
    DataDictionary dictionary;
    dictionary.AddValueString("title", "name");
    dictionary.AddValueInteger("count", 5);
    dictionary.AddValueBool("flag", true);
    dictionary.AddValueDictionary("dict", new DataDictionary());

    // Each list names the missing key plus the entries whose type the getters below it do not
    // accept. The title is left out for strings, count for numbers, and so on. A true flag
    // therefore reads as integer 0, not 1: bools are not converted to numbers. Streaming the key
    // into the expectation shows which one failed.
    for (const char* key : {"missing", "title", "flag", "dict"})
    {
        EXPECT_EQ(0, dictionary.GetValueInteger(key)) << key;
        EXPECT_EQ(0.0, dictionary.GetValueDouble(key)) << key;
        EXPECT_EQ(0.0f, dictionary.GetValueFloat(key)) << key;
    }
    for (const char* key : {"missing", "count", "flag", "dict"})
    {
        EXPECT_STREQ("", dictionary.GetValueString(key).c_str()) << key;
    }
    for (const char* key : {"missing", "title", "count", "dict"})
    {
        EXPECT_FALSE(dictionary.GetValueBool(key)) << key;
    }
    // The array getter is tried only on keys that hold no nested value, so this loop says nothing
    // about reading a dict through it.
    for (const char* key : {"missing", "title", "count", "flag"})
    {
        EXPECT_EQ(nullptr, dictionary.GetValueDictionary(key)) << key;
        EXPECT_EQ(nullptr, dictionary.GetValueArray(key)) << key;
    }
    // Four entries occupy positions 0 to 3, so 4 is the first position past the end. The value -1
    // guards the lower bound and 1000 lies far outside.
    for (const int index : {-1, 4, 1000})
    {
        EXPECT_FALSE(dictionary.GetValueBool(index));
        EXPECT_EQ(0, dictionary.GetValueInteger(index));
        EXPECT_EQ(0.0, dictionary.GetValueDouble(index));
        EXPECT_EQ(0.0f, dictionary.GetValueFloat(index));
        EXPECT_STREQ("", dictionary.GetValueString(index).c_str());
        EXPECT_EQ(nullptr, dictionary.GetValueArray(index));
        EXPECT_EQ(nullptr, dictionary.GetValueDictionary(index));
    }
}

// Arrays are dictionaries whose keys are the decimal positions. Index 1 and key "1" meet at the
// same entry only because the keys were added in counting order; the integer overload looks at the
// place in the list, not at the key's text.
TEST(DataDictionary, ArrayEntriesReadByPositionOrByPositionKey)
{
    DataDictionary array;
    array.AddValueString("0", "zero");
    array.AddValueString("1", "one");
    array.AddValueString("2", "two");
    EXPECT_STREQ("one", array.GetValueString(1).c_str());
    EXPECT_STREQ("one", array.GetValueString("1").c_str());
}

// The getter returns the stored object and not a copy, so a value added through the returned
// pointer is visible on the next lookup, here by position instead of by key.
TEST(DataDictionary, NestedDictionaryIsTheStoredObject)
{
    DataDictionary dictionary;
    dictionary.AddValueDictionary("child", new DataDictionary());
    dictionary.GetValueDictionary("child")->AddValueInteger("late", 7);
    EXPECT_EQ(7, dictionary.GetValueDictionary(0)->GetValueInteger("late"));
}

// A null argument still creates an entry with a usable, empty container, so readers need not tell
// it apart from one that was added empty. The assertions stop the test before the dereference
// below if that rule is broken.
TEST(DataDictionary, NullNestedValueStoresAnEmptyOne)
{
    DataDictionary dictionary;
    dictionary.AddValueArray("list", nullptr);
    dictionary.AddValueDictionary("dict", nullptr);
    ASSERT_NE(nullptr, dictionary.GetValueArray("list"));
    ASSERT_NE(nullptr, dictionary.GetValueDictionary("dict"));
    EXPECT_EQ(0, dictionary.GetValueArray("list")->Size());
}

// Unlike AddValueString, this call neither creates an entry nor changes an entry's type. Of the
// three calls only the one for b has an effect: a holds an integer and keeps its 1, and the
// missing key stays missing.
TEST(DataDictionary, SetValueStringReplacesOnlyAnExistingString)
{
    DataDictionary dictionary;
    dictionary.AddValueInteger("a", 1);
    dictionary.AddValueString("b", "old");
    dictionary.AddValueInteger("c", 3);
    dictionary.SetValueString("b", "new");
    dictionary.SetValueString("a", "not a string");
    dictionary.SetValueString("missing", "x");
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), keysOf(dictionary));
    EXPECT_STREQ("new", dictionary.GetValueString("b").c_str());
    EXPECT_EQ(1, dictionary.GetValueInteger("a"));
    EXPECT_FALSE(dictionary.ContainsKey("missing"));
}

// Clearing has to empty both the key list and the lookup, and release two levels of nested
// dictionaries. The entry added afterwards must be the sole one, which shows that no old key
// lingers.
TEST(DataDictionary, ClearEmptiesAndTheDictionaryFillsAgain)
{
    DataDictionary dictionary;
    DataDictionary* const nested = new DataDictionary();
    nested->AddValueDictionary("inner", new DataDictionary());
    dictionary.AddValueDictionary("outer", nested);
    dictionary.AddValueString("s", "a string long enough for the heap");
    dictionary.Clear();
    EXPECT_EQ(0, dictionary.Size());
    EXPECT_EQ(0, dictionary.GetKeys().size());
    EXPECT_FALSE(dictionary.ContainsKey("outer"));
    dictionary.AddValueInteger("again", 1);
    EXPECT_EQ((std::vector<std::string>{"again"}), keysOf(dictionary));
    EXPECT_EQ(1, dictionary.GetValueInteger("again"));
}

// A path is a list of keys separated by slashes, followed one dictionary at a time. "A/B" must
// give the same pointer as two chained lookups, and a path without a slash is a plain lookup.
TEST(DataDictionary, PathFollowsNestedDictionaries)
{
    DataDictionary dictionary;
    DataDictionary* const a = new DataDictionary();
    DataDictionary* const b = new DataDictionary();
    a->AddValueDictionary("B", b);
    a->AddValueInteger("n", 1);
    dictionary.AddValueDictionary("A", a);
    EXPECT_EQ(dictionary.GetValueDictionary("A")->GetValueDictionary("B"),
              dictionary.GetValueDictionaryAtPath("A/B"));
    EXPECT_EQ(a, dictionary.GetValueDictionaryAtPath("A"));
    // A step fails when its key is absent ("A/C", "X/B", "A/B/C") or holds something other than a
    // dictionary ("A/n" is an integer). A trailing slash asks for an empty key inside A, and the
    // empty path for one at the top; neither exists here.
    for (const char* path : {"A/C", "X/B", "A/n", "A/", "", "A/B/C"})
    {
        EXPECT_EQ(nullptr, dictionary.GetValueDictionaryAtPath(path)) << path;
    }
}

// Names match as a whole and by case: "Dict" and "dictx" give TYPE_NONE although they resemble
// "dict". "key" is recognized too, though it marks a key in the text and not a value.
TEST(DataDictionary, RecognizesExactlyTheElementNames)
{
    const struct
    {
        const char* name;
        Containers::DictionaryObjectType type;
    } cases[] = {{"false", Containers::TYPE_FALSE},     {"true", Containers::TYPE_TRUE},
                 {"integer", Containers::TYPE_INTEGER}, {"real", Containers::TYPE_REAL},
                 {"string", Containers::TYPE_STRING},   {"array", Containers::TYPE_ARRAY},
                 {"dict", Containers::TYPE_DICT},       {"key", Containers::TYPE_KEY},
                 {"Dict", Containers::TYPE_NONE},       {"plist", Containers::TYPE_NONE},
                 {"", Containers::TYPE_NONE},           {"dictx", Containers::TYPE_NONE}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.type, DataDictionary::RecognizeObjectType(c.name)) << c.name;
    }
    // The reverse mapping gives an empty string for TYPE_NONE, not null, so the result can be used
    // as a C string without a check.
    EXPECT_STREQ("dict", Containers::GetDictionaryObjectTag(Containers::TYPE_DICT));
    EXPECT_STREQ("", Containers::GetDictionaryObjectTag(Containers::TYPE_NONE));
}

} // namespace
