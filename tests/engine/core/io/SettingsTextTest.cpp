/*
 * SettingsText::read turns lines of "name = value" into a map, skipping blank lines and lines that
 * start with #. It reports success as a bool: a good text replaces the map's contents, and a
 * refused one leaves them as they were.
 */
#include "io/SettingsText.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using io::SettingsText;

TEST(SettingsText, ReadsNamesAndValuesAroundTheirWhiteSpace)
{
    SettingsText::Settings settings;
    // Only the first equals sign splits a line, so the one inside the address stays in the value.
    ASSERT_TRUE(SettingsText::read("# servers\r\n\n  server = http://127.0.0.1:8080/a?b=c  \r\n"
                                   "\tempty=\nspaced name = two words\n# key = no",
                                   settings));
    EXPECT_EQ(settings.size(), 3);
    EXPECT_STREQ(settings.get("server").c_str(), "http://127.0.0.1:8080/a?b=c");
    EXPECT_TRUE(settings.containsKey("empty"));
    EXPECT_STREQ(settings.get("empty").c_str(), "");
    EXPECT_STREQ(settings.get("spaced name").c_str(), "two words");
    EXPECT_FALSE(settings.containsKey("key"));
}

TEST(SettingsText, RefusesLinesThatAreNoSettingAndKeepsWhatWasRead)
{
    SettingsText::Settings settings;
    ASSERT_TRUE(SettingsText::read("kept = 1", settings));
    // Names are compared after trimming, so "a" and " a " count as the same name given twice.
    for (const char* text : {"a = 1\nno equals sign\n", "= value\n", "  =\n", "a = 1\na = 2\n", "a=1\r a =3"})
    {
        EXPECT_FALSE(SettingsText::read(text, settings)) << text;
        EXPECT_EQ(settings.size(), 1) << text;
        EXPECT_STREQ(settings.get("kept").c_str(), "1") << text;
    }
    // An empty text is valid and holds no settings, so "kept" disappears.
    EXPECT_TRUE(SettingsText::read("", settings));
    EXPECT_EQ(settings.size(), 0);
}

} // namespace
