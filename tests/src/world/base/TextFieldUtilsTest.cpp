/*
 * Covers text handling for fixed-size fields and file names. Copy and CutAtCharacter both shorten
 * UTF-8 text without leaving part of a character behind, but count differently: the capacity given
 * to Copy includes the terminator, the limit given to CutAtCharacter does not. IsSafeFileName
 * accepts or refuses a name and never alters it.
 */
#include "world/base/TextFieldUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

using zq::TextFieldUtils;

struct CopyCase
{
    const char* text;
    int capacity;
    const char* kept;
    // False when any of the text was left out.
    bool fitted;
};

TEST(TextFieldUtils, CopyCutsAtACharacterBoundaryWithoutOverrun)
{
    const CopyCase cases[] = {
        {"abc", 4, "abc", true},
        {"abcd", 4, "abc", false},
        // "é" is two bytes: a cut inside it drops the whole character.
        {"ab\xC3\xA9", 4, "ab", false},
        {"ab\xC3\xA9", 5, "ab\xC3\xA9", true},
        // A three-byte character cut after its first or second byte.
        {"a\xE2\x82\xAC", 3, "a", false},
        {"a\xE2\x82\xAC", 4, "a", false},
        {"", 1, "", true},
        {nullptr, 4, "", true},
    };
    for (const CopyCase& c : cases)
    {
        char field[8];
        // The filler makes a write past the capacity visible: the byte just after the field must
        // still be '#'. Capacities in the table must therefore stay below 8.
        std::memset(field, '#', sizeof field);
        EXPECT_EQ(c.fitted, TextFieldUtils::Copy(field, c.capacity, c.text)) << c.capacity;
        EXPECT_STREQ(c.kept, field);
        EXPECT_EQ('#', field[c.capacity]) << "wrote beyond the field";
    }
}

TEST(TextFieldUtils, CutAtCharacterLeavesOutAPartCharacterWhole)
{
    const struct
    {
        const char* text;
        // Counted in bytes, not characters. Three four-byte characters need 12 bytes, so a limit
        // of 11 keeps two of them, 8 bytes in all.
        int maxBytes;
        const char* cut;
    } cases[] = {
        {"A title of thirty bytes, long", 19, "A title of thirty b"},
        {"short", 19, "short"},
        {"", 11, ""},
        {"Authorname_17_byt", 11, "Authorname_"},
        // A two-byte letter that would end at byte 12 is left out whole.
        {"Authorname\xc3\xa9xx", 11, "Authorname"},
        {"Author\xe2\x82\xac\xe2\x82\xac", 11, "Author\xe2\x82\xac"},
        {"\xf0\x9f\x98\x80\xf0\x9f\x98\x80\xf0\x9f\x98\x80", 11, "\xf0\x9f\x98\x80\xf0\x9f\x98\x80"},
        // No UTF-8 at the limit: a byte cut.
        {"\xaf\xaf\xaf\xaf\xaf\xaf\xaf\xaf\xaf\xaf\xaf\xaf\xaf", 11,
         "\xaf\xaf\xaf\xaf\xaf\xaf\xaf\xaf\xaf\xaf\xaf"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.cut, TextFieldUtils::CutAtCharacter(c.text, c.maxBytes).c_str()) << c.text;
}

TEST(TextFieldUtils, SafeFileNamesAreSingleBoundedNames)
{
    // Separators, control characters and any double dot are refused, even inside a name as in
    // "a..b"; spaces, single dots and non-ASCII bytes pass. With a limit of 8, eight characters
    // pass and nine do not.
    const struct
    {
        std::string name;
        bool safe;
    } cases[] = {
        {"level06", true},
        {"Lv \xC3\xA9", true},
        {"a.b", true},
        {"", false},
        {".", false},
        {"..", false},
        {"a..b", false},
        {"../Settings", false},
        {"a/b", false},
        {"a\\b", false},
        {"a\tb", false},
        {"a\x7F", false},
        {std::string(8, 'x'), true},
        {std::string(9, 'x'), false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.safe, TextFieldUtils::IsSafeFileName(c.name.c_str(), 8)) << c.name;
    }
    EXPECT_FALSE(TextFieldUtils::IsSafeFileName(nullptr, 8));
}

} // namespace
