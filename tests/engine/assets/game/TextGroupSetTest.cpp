/*
 * Checks how texts of several locales are read from a resource file, loaded, looked up and
 * released. A set is built from a file name, then its locale list is read, and only after that can
 * groups be loaded one locale at a time or all at once. Groups in the file carry no locale name:
 * their position matches them to the locale list, and the ID list before them names their texts.
 * Files come from the resource writer or are put together byte by byte, and refusals are compared
 * by their exact message.
 */
#include "game/TextGroupSet.h"

#include "ResourceTestSupport.h"
#include "game/ResourceFile.h"
#include "game/TextChunk.h"
#include "game/TextFormatter.h"
#include "io/IOException.h"
#include "lang/Exception.h"
#include "support/ErrorMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{

using gametest::bigEndian;

// A string in the file is a two-byte big-endian length followed by its bytes, with no terminator.
std::string text(const std::string& value)
{
    return bigEndian(static_cast<long long>(value.size()), 2) + value;
}

// A sub-chunk: tag, size, body.
std::string sub(const char* tag, const std::string& body)
{
    // The size covers the body alone, not the eight bytes of tag and size before it.
    return tag + bigEndian(static_cast<long long>(body.size()), 4) + body;
}

// A count and the strings.
std::string counted(std::initializer_list<const char*> strings)
{
    std::string body = bigEndian(static_cast<long long>(strings.size()), 2);
    for (const char* s : strings)
    {
        body += text(s);
    }
    return body;
}

// Sorting lets the tests compare sets of IDs without relying on the order in which a group returns
// them.
std::vector<std::string> sorted(const lang::Array<lang::String>& strings)
{
    std::vector<std::string> result;
    for (const lang::String& s : strings)
    {
        result.push_back(s.c_str());
    }
    std::sort(result.begin(), result.end());
    return result;
}

// Text files written by the writer, or by hand where the writer refuses the layout, served by the host.
class TextGroupSetTest : public gametest::ResourceTest
{
protected:
    // English and German, two IDs.
    game::TextChunk texts() const
    {
        // The lists are parallel: groups[i] belongs to locales[i], and text j of a group belongs
        // to ids[j]. Adding to one list means adding to the others at the same place.
        game::TextChunk chunk;
        chunk.locales.add("en_EN");
        chunk.locales.add("de_DE");
        chunk.ids.add("HELLO");
        chunk.ids.add("BYE");
        lang::Array<lang::String> english;
        english.add("Hello");
        english.add("Bye");
        lang::Array<lang::String> german;
        german.add("Hallo");
        german.add("Tsch\xc3\xbcss");
        chunk.groups.add(english);
        chunk.groups.add(german);
        return chunk;
    }

    // The two layouts go under different names, so that a test can hold both files on the host at
    // once.
    lang::Ptr<game::TextGroupSet> setOf(const game::TextChunk& chunk, bool legacy = false)
    {
        tools::ResourceFileWriter writer;
        writer.add(chunk);
        return open(put(legacy ? "texts_legacy" : "texts", writer, legacy));
    }

    // A file of one TEXT chunk of the version with the sub-chunks as given.
    lang::Ptr<game::TextGroupSet> setOfBody(const std::string& body, int version = 1)
    {
        // The body is passed with its length because its big-endian fields contain zero bytes.
        tools::ResourceFileWriter writer;
        writer.add(game::ResourceFile::TAG_TEXT, version, body.data(), static_cast<int>(body.size()));
        return open(put("raw_texts", writer));
    }

    // Constructing the set leaves the locale list empty. Loading a group before loadLocaleCodes
    // would find no locale to match.
    lang::Ptr<game::TextGroupSet> open(const std::string& name)
    {
        const lang::Ptr<game::TextGroupSet> set = new game::TextGroupSet(name.c_str());
        set->loadLocaleCodes();
        return set;
    }
};

TEST_F(TextGroupSetTest, AllLoadsEveryLocaleAndAnswersTheFirst)
{
    const lang::Ptr<game::TextGroupSet> set = setOf(texts());
    ASSERT_EQ(set->getLocales().size(), 2);
    EXPECT_EQ(set->getLocales()[1], "de_DE");
    // "ALL" is a special name that loads each listed locale and returns the group of the first
    // one.
    game::TextGroup* const english = set->loadTextGroup("ALL");
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(english->get("BYE"), "Bye");
    EXPECT_EQ(set->getTextGroup("en_EN"), english);
    EXPECT_EQ(set->getTextGroup("de_DE")->get("BYE"), "Tsch\xc3\xbcss");
    set->releaseTextGroup("de_DE");
    EXPECT_EQ(test::errorOf<lang::Exception>([&] { set->getTextGroup("de_DE"); }),
              "Trying to get TextGroup for language which is not loaded. Language: \"de_DE\"");
    // Releasing a listed locale that is no longer loaded passes quietly. "ALL" then drops what is
    // left, here English.
    set->releaseTextGroup("de_DE");
    set->releaseTextGroup("ALL");
    EXPECT_EQ(test::errorOf<lang::Exception>([&] { set->getTextGroup("en_EN"); }),
              "Trying to get TextGroup for language which is not loaded. Language: \"en_EN\"");
}

TEST_F(TextGroupSetTest, LocalesTheFileDoesNotListAreRefused)
{
    const lang::Ptr<game::TextGroupSet> set = setOf(texts());
    // The special name is case-sensitive: "all" is taken for a locale and refused as one the file
    // lacks.
    EXPECT_EQ(test::errorOf<lang::Exception>([&] { set->loadTextGroup("all"); }),
              "Trying to load TextGroup for language not present in data file. Language: \"all\"");
    // Whether the file lists the locale is checked before whether it is loaded, so this message
    // differs from the one for a listed locale without a group.
    EXPECT_EQ(test::errorOf<lang::Exception>([&] { set->getTextGroup("fr_FR"); }),
              "Trying to get TextGroup for language not present in data file. Language: \"fr_FR\"");
    EXPECT_EQ(test::errorOf<lang::Exception>([&] { set->releaseTextGroup("fr_FR"); }),
              "Trying to release TextGroup for language not present in data file. Language: \"fr_FR\"");
}

TEST_F(TextGroupSetTest, LegacyLayoutLoadsTheSameTexts)
{
    const lang::Ptr<game::TextGroupSet> chunked = setOf(texts());
    const lang::Ptr<game::TextGroupSet> legacy = setOf(texts(), true);
    ASSERT_EQ(legacy->getLocales().size(), 2);
    for (const char* locale : {"en_EN", "de_DE"})
    {
        SCOPED_TRACE(locale);
        // The first letter picks the expected position: "en_EN" is at index 0, "de_DE" at index 1.
        EXPECT_EQ(legacy->getLocales()[locale[0] == 'e' ? 0 : 1], locale);
        game::TextGroup* const a = chunked->loadTextGroup(locale);
        game::TextGroup* const b = legacy->loadTextGroup(locale);
        lang::Array<lang::String> ids;
        a->getIDs(ids);
        // Checking the IDs first keeps the comparison below from passing on an empty list.
        EXPECT_EQ(sorted(ids), (std::vector<std::string>{"BYE", "HELLO"}));
        for (const lang::String& id : ids)
        {
            EXPECT_EQ(a->get(id), b->get(id));
        }
    }
}

TEST_F(TextGroupSetTest, TextsBeforeAnyIdAreMalformed)
{
    // The group of another locale comes first: it still needs IDs before it; an empty LIDS is none.
    const std::string body =
        sub("LDAT", counted({"en_EN", "de_DE"})) + sub("LIDS", counted({})) + sub("TXGP", text("x"));
    const lang::Ptr<game::TextGroupSet> set = setOfBody(body);
    EXPECT_EQ(test::errorOf<io::IOException>([&] { set->loadTextGroup("de_DE"); }),
              "Missing LIDS chunk before TXGP chunk in file raw_texts");
    // The failed load leaves no half-filled group behind.
    EXPECT_EQ(test::errorOf<lang::Exception>([&] { set->getTextGroup("de_DE"); }),
              "Trying to get TextGroup for language which is not loaded. Language: \"de_DE\"");
}

TEST_F(TextGroupSetTest, ASecondIdListServesTheGroupsAfterIt)
{
    // The first group pairs "a" with A for English. The unknown ZZZZ is skipped, then the new ID
    // list replaces the old one, so the German group has B and C but not A.
    const std::string body = sub("LDAT", counted({"en_EN", "de_DE", "fr_FR"})) + sub("LIDS", counted({"A"})) +
                             sub("TXGP", text("a")) + sub("ZZZZ", "") + sub("LIDS", counted({"B", "C"})) +
                             sub("TXGP", text("b") + text("c"));
    const lang::Ptr<game::TextGroupSet> set = setOfBody(body);
    EXPECT_EQ(set->loadTextGroup("en_EN")->get("A"), "a");
    game::TextGroup* const german = set->loadTextGroup("de_DE");
    ASSERT_NE(german, nullptr);
    EXPECT_EQ(german->get("C"), "c");
    lang::Array<lang::String> ids;
    german->getIDs(ids);
    EXPECT_EQ(sorted(ids), (std::vector<std::string>{"B", "C"}));
    // Three locales, two groups: the third has none in the file.
    EXPECT_EQ(set->loadTextGroup("fr_FR"), nullptr);
    EXPECT_EQ(test::errorOf<lang::Exception>([&] { set->getTextGroup("fr_FR"); }),
              "Trying to get TextGroup for language which is not loaded. Language: \"fr_FR\"");
}

TEST_F(TextGroupSetTest, MissingIdsReadAsThemselvesAndStay)
{
    const lang::Ptr<game::TextGroupSet> set = setOf(texts());
    game::TextGroup* const group = set->loadTextGroup("en_EN");
    const game::TextFormatter formatter;
    // getFormatted answers an unknown ID with an empty string and does not add it, whereas get
    // returns the ID itself and files it as a new entry.
    EXPECT_EQ(group->getFormatted("NOWHERE", formatter), "");
    lang::Array<lang::String> ids;
    group->getIDs(ids);
    EXPECT_EQ(ids.size(), 2);
    EXPECT_EQ(group->get("MISSING"), "MISSING");
    // getIDs replaces the contents of the array: it still holds two IDs from the call before, yet
    // three come out, not five.
    group->getIDs(ids);
    EXPECT_EQ(sorted(ids), (std::vector<std::string>{"BYE", "HELLO", "MISSING"}));
}

TEST_F(TextGroupSetTest, OnlyVersionOneIsReadAndWhatFollowsIsASubChunk)
{
    // A TEXT chunk of version 2 is passed over without an error and leaves the locale list empty.
    EXPECT_EQ(setOfBody(sub("LDAT", counted({"en_EN"})), 2)->getLocales().size(), 0);
    // Chunks after the TEXT chunk read as its sub-chunks: a version field then serves as a count.
    tools::ResourceFileWriter writer;
    writer.add(texts());
    writer.add(game::ResourceFile::TAG_SPRT, 1, "zz", 2);
    const std::string late = text("xx_XX");
    // Read as a sub-chunk, the version 1 of this LDAT becomes a count of one and "xx_XX" the only
    // locale. It replaces the two locales read earlier, so the first group, the English one, now
    // answers to "xx_XX".
    writer.add(game::ResourceFile::TAG_LDAT, 1, late.data(), static_cast<int>(late.size()));
    const lang::Ptr<game::TextGroupSet> set = open(put("texts_and_more", writer));
    ASSERT_EQ(set->getLocales().size(), 1);
    EXPECT_EQ(set->getLocales()[0], "xx_XX");
    EXPECT_EQ(set->loadTextGroup("xx_XX")->get("HELLO"), "Hello");
}

TEST_F(TextGroupSetTest, ContainerErrorsPassAndLeaveTheListAlone)
{
    // The header announces 100 bytes, but only the four of the tag follow.
    putBytes("short", "LU4M" + bigEndian(100, 4) + "TEXT");
    const lang::Ptr<game::TextGroupSet> bad = new game::TextGroupSet("short");
    EXPECT_EQ(test::errorOf<io::IOException>([&] { bad->loadLocaleCodes(); }), "Malformed LU4M file: short");
    EXPECT_EQ(bad->getLocales().size(), 0);
    // An LDAT cut short: nothing replaces the list.
    const lang::Ptr<game::TextGroupSet> cut = setOf(texts());
    // This overwrites the file under the set that has already read it. The LDAT announces four
    // bytes and one string, but the data ends after the count.
    putBytes("texts", "LU4M" + bigEndian(20, 4) + "TEXT" + bigEndian(8, 4) + bigEndian(1, 2) + "LDAT" +
                          bigEndian(4, 4) + bigEndian(1, 2));
    // Only the kind of exception is fixed here, not its wording.
    EXPECT_NE(test::errorOf<io::IOException>([&] { cut->loadLocaleCodes(); }), "no error");
    EXPECT_EQ(cut->getLocales().size(), 2);
    // The old list still names English, so the load is not refused, but the file no longer has a
    // group to give.
    EXPECT_EQ(cut->loadTextGroup("en_EN"), nullptr);
    EXPECT_EQ(test::errorOf<lang::Exception>([&] { cut->getTextGroup("en_EN"); }),
              "Trying to get TextGroup for language which is not loaded. Language: \"en_EN\"");
}

} // namespace
