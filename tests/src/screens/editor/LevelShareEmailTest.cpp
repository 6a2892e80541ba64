/*
 * Tests how a level's address becomes the mail that shares it: which addresses are accepted, which
 * template is chosen and what is filled into it. Accepting and filling in both depend on the
 * configured level server, a static setting that the fixture sets before each test and clears
 * after it.
 */
#include "screens/editor/LevelShareEmail.h"

#include "world/progress/AppConfig.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using UI::LevelShareEmail;

class LevelShareEmailTest : public testing::Test
{
protected:
    void SetUp() override { zq::AppConfig::Server = "http://127.0.0.1:8123"; }
    void TearDown() override { zq::AppConfig::Server = ""; }
};

TEST_F(LevelShareEmailTest, OnlyPlainPathsOnTheLevelServerBecomeLinks)
{
    const std::string server = "http://127.0.0.1:8123";
    struct Case
    {
        std::string address;
        bool usable;
    };
    // Besides odd characters, the cases cover a different scheme or port, and port 81234, whose
    // text merely begins with the server's. The last two mark the length limit: the server has 21
    // characters, so with the slash 105 letters make 127, which is accepted, and 106 make 128,
    // which is not.
    for (const Case& c :
         {Case{server + "/android/abc", true}, Case{server + "/android/a_b-C9/x", true}, Case{"", false},
          Case{server, false}, Case{server + "/", false}, Case{"https://127.0.0.1:8123/android/abc", false},
          Case{"http://127.0.0.1:9/android/abc", false}, Case{"http://127.0.0.1:81234/a", false},
          Case{server + "/android/a b", false}, Case{server + "/android/abc?x=\"", false},
          Case{server + "/android/<b>", false}, Case{server + "/android/../x", false},
          Case{server + "/" + std::string(105, 'a'), true},
          Case{server + "/" + std::string(106, 'a'), false}})
    {
        EXPECT_EQ(LevelShareEmail::IsUsableAddress(c.address.c_str()), c.usable) << c.address;
    }
    zq::AppConfig::Server = "";
    EXPECT_FALSE(LevelShareEmail::IsUsableAddress((server + "/android/abc").c_str()))
        << "no server, no links";
}

TEST_F(LevelShareEmailTest, TheTemplateIsNamedAfterTheLanguage)
{
    // Only the part before the underscore enters the file name.
    EXPECT_STREQ(LevelShareEmail::TemplateName("en_EN").c_str(), "Common/EmailLevelShareBodyAndroid_en.html");
    EXPECT_STREQ(LevelShareEmail::TemplateName("de_DE").c_str(), "Common/EmailLevelShareBodyAndroid_de.html");
}

TEST_F(LevelShareEmailTest, TheBodyCarriesTheAppLinkTheTitleAndTheWebPage)
{
    // The title holds every character that needs escaping in HTML, so the result shows each one
    // replaced.
    const lang::String body =
        LevelShareEmail::Body("{0}|{1}|{2}", "http://127.0.0.1:8123/android/abc", "<b>&\"'");
    EXPECT_STREQ(body.c_str(), "svemo://127.0.0.1:8123/android/abc.plist|&lt;b&gt;&amp;&quot;&#39;|"
                               "http://127.0.0.1:8123/info.php?uuid=abc");
    // The address names no server here, so the one in the result comes from the configuration.
    EXPECT_STREQ(LevelShareEmail::Body("{2}", "abc", "").c_str(), "http://127.0.0.1:8123/info.php?uuid=abc")
        << "a path without a slash is the whole uuid";
}

} // namespace
