/*
 * Checks how server settings are read from text, and from a file named by an environment variable.
 * The settings are static members of AppConfig, so the fixture saves and empties them before each
 * test and puts them back afterwards. The tests load a complete text first and then a partial,
 * faulty or missing one, and compare all values joined into one string. The common rule is that a
 * refused load leaves every setting as it was.
 */
#include "world/progress/AppConfig.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace
{

using zq::AppConfig;

// One accepted value for each setting. The news marker has 18 digits, and the trailer shows that
// an underscore and a hyphen are allowed.
const char* const Complete = "level_server = http://127.0.0.1:8642\n"
                             "content_server = https://content.example:8443\n"
                             "link_redirect = http://links.example\n"
                             "news_marker = 123456789012345678\n"
                             "facebook_page = https://social.example/pages/game?x=1\n"
                             "twitter_page = http://127.0.0.1:8642/twitter\n"
                             "trailer = game_trailer-1\n";

// Every server setting saved and emptied, restored afterwards.
class AppConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < Count; ++i)
        {
            m_saved[i] = *Settings[i];
            *Settings[i] = "";
        }
    }

    void TearDown() override
    {
        for (int i = 0; i < Count; ++i)
        {
            *Settings[i] = m_saved[i];
        }
        // The environment belongs to the whole process, so a variable left set would reach later
        // tests.
        unsetenv(AppConfig::ServersVariable);
    }

    static std::string all()
    {
        std::string values;
        for (const lang::String* setting : Settings)
        {
            // The separator keeps neighbours apart, so text moving from one setting to the next
            // changes the result.
            values += std::string(setting->c_str()) + "|";
        }
        return values;
    }

    static constexpr int Count = 7;
    // This order is also the order of the values in all().
    static constexpr lang::String* Settings[Count] = {
        &AppConfig::Server,       &AppConfig::ContentServer, &AppConfig::LinkRedirect, &AppConfig::NewsMarker,
        &AppConfig::FacebookPage, &AppConfig::TwitterPage,   &AppConfig::Trailer};

private:
    lang::String m_saved[Count];
};

TEST_F(AppConfigTest, TheServersFileSetsEverySettingInItsForm)
{
    // The second argument demands that every setting be present; with false, those not named keep
    // their values.
    ASSERT_TRUE(AppConfig::LoadServers(Complete, true));
    EXPECT_EQ(all(), "http://127.0.0.1:8642|https://content.example:8443|http://links.example|"
                     "123456789012345678|https://social.example/pages/game?x=1|http://127.0.0.1:8642/twitter|"
                     "game_trailer-1|");

    // A complete file lacking one setting changes nothing; a partial one replaces what it names.
    EXPECT_FALSE(AppConfig::LoadServers("level_server = http://other.example", true));
    EXPECT_STREQ(AppConfig::Server.c_str(), "http://127.0.0.1:8642");
    EXPECT_TRUE(AppConfig::LoadServers("level_server = http://other.example", false));
    EXPECT_STREQ(AppConfig::Server.c_str(), "http://other.example");
    EXPECT_STREQ(AppConfig::Trailer.c_str(), "game_trailer-1");
    // A page may follow its server with a query or a fragment as well as a path, or with nothing.
    for (const char* page :
         {"https://social.example?x=1", "https://social.example:8443#top", "http://a.example"})
    {
        EXPECT_TRUE(AppConfig::LoadServers(lang::String("twitter_page = ") + page, false)) << page;
        EXPECT_STREQ(AppConfig::TwitterPage.c_str(), page);
    }
}

TEST_F(AppConfigTest, AValueOutOfItsFormOrAnUnknownNameChangesNothing)
{
    // Each text breaks one rule. The level server takes http only, with no path, not even a final
    // slash, and ports 0 and 65536 are out of range. News markers of 17 and 19 digits are refused.
    // One text sets a valid server and then names an unknown setting: the valid line must not take
    // effect either.
    const char* const refused[] = {
        "level_server = https://127.0.0.1:8080",
        "level_server = http://127.0.0.1:8080/",
        "level_server = http://127.0.0.1:8080/path",
        "level_server = http://user@127.0.0.1",
        "level_server = http://127.0.0.1:",
        "level_server = http://127.0.0.1:0",
        "level_server = http://127.0.0.1:65536",
        "level_server = http://127.0.0.1:123456",
        "level_server = http://",
        "level_server = file:///etc",
        "content_server = ftp://content.example",
        "link_redirect = http://links.example/redirect",
        "news_marker = 12345678901234567",
        "news_marker = 1234567890123456789",
        "facebook_page = javascript:alert(1)",
        "facebook_page = https://social.example_other/pages",
        "facebook_page = https://social.example:443x/pages",
        "facebook_page = https://social.example:123456",
        "facebook_page = https://social.example%40other.example/",
        "twitter_page = http://a.example/path with space",
        "twitter_page = http://a.example/\"quoted\"",
        "trailer = a&t=b",
        "trailer = ",
        "level_server = http://a\nother = 1",
        "server = http://a",
        "not a setting",
    };
    // Loaded first so that there are real values to lose; with empty settings a wrongly cleared
    // one would go unnoticed.
    ASSERT_TRUE(AppConfig::LoadServers(Complete, true));
    const std::string before = all();
    for (const char* text : refused)
    {
        EXPECT_FALSE(AppConfig::LoadServers(text, false)) << text;
        EXPECT_EQ(all(), before) << text;
    }
}

TEST_F(AppConfigTest, TheFileTheEnvironmentNamesReplacesTheShippedSettings)
{
    test::TempDir temp;
    ASSERT_TRUE(AppConfig::LoadServers(Complete, true));
    // An unset variable and an empty one both mean that there is no override: the call succeeds
    // and changes nothing.
    unsetenv(AppConfig::ServersVariable);
    EXPECT_TRUE(AppConfig::LoadServersOverride());
    setenv(AppConfig::ServersVariable, "", 1);
    EXPECT_TRUE(AppConfig::LoadServersOverride());
    EXPECT_STREQ(AppConfig::Server.c_str(), "http://127.0.0.1:8642");

    // setenv copies the text, so the temporary path string may end with this statement.
    setenv(AppConfig::ServersVariable,
           temp.write("servers.txt", "level_server = http://127.0.0.1:9000\n").c_str(), 1);
    EXPECT_TRUE(AppConfig::LoadServersOverride());
    EXPECT_STREQ(AppConfig::Server.c_str(), "http://127.0.0.1:9000");
    // The override is read as a partial file, so settings it does not name keep the shipped
    // values.
    EXPECT_STREQ(AppConfig::ContentServer.c_str(), "https://content.example:8443");

    const std::string before = all();
    // A file that cannot be read and one with a refused value both report failure and leave the
    // settings alone.
    setenv(AppConfig::ServersVariable, temp.file("missing.txt").c_str(), 1);
    EXPECT_FALSE(AppConfig::LoadServersOverride());
    setenv(AppConfig::ServersVariable, temp.write("bad.txt", "level_server = https://x\n").c_str(), 1);
    EXPECT_FALSE(AppConfig::LoadServersOverride());
    EXPECT_EQ(all(), before);
}

TEST_F(AppConfigTest, TheWholeNamedFileIsReadPastAZeroByte)
{
    using namespace std::string_literals;
    test::TempDir temp;
    ASSERT_TRUE(AppConfig::LoadServers(Complete, true));
    // The s suffix keeps the zero byte and what follows it; a plain literal would end the string
    // there. The setting on the next line must still be found.
    const std::string inComment = "# a zero \0 byte\nlevel_server = http://127.0.0.1:9001\n"s;
    setenv(AppConfig::ServersVariable, temp.write("comment.txt", inComment).c_str(), 1);
    EXPECT_TRUE(AppConfig::LoadServersOverride());
    EXPECT_STREQ(AppConfig::Server.c_str(), "http://127.0.0.1:9001");

    const std::string before = all();
    // Read only up to the zero, this would be a valid server with port 9002. Read whole, the value
    // is out of its form and must be refused.
    const std::string inValue = "level_server = http://127.0.0.1:9002\0/elsewhere\n"s;
    setenv(AppConfig::ServersVariable, temp.write("value.txt", inValue).c_str(), 1);
    EXPECT_FALSE(AppConfig::LoadServersOverride());
    EXPECT_EQ(all(), before);
}

TEST_F(AppConfigTest, TheShippedServersFileIsComplete)
{
    std::ifstream in(std::string(LU4M_SOURCE_DIR) + "/assets/config/servers.txt");
    // The extra parentheses keep this from being parsed as a function declaration. If the file
    // cannot be opened the text is empty, and the complete load below fails.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(AppConfig::LoadServers(text.c_str(), true));
    EXPECT_STREQ(AppConfig::Server.c_str(), "http://127.0.0.1:8642");
}

} // namespace
