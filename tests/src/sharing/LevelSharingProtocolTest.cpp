#include "sharing/LevelSharingProtocol.h"

#include "DeviceParams.h"
#include "SharingFixture.h"

namespace
{

using LevelSharingProtocolTest = test::SharingFixture;

TEST_F(LevelSharingProtocolTest, HashSignsPlayerVersionSubjectAndTheUploadKey)
{
    EXPECT_STREQ("3d37ecbcb7ccbba31eec64177dfd4ec394f9e2c3",
                 LevelSharingProtocol::Hash("android", "1.0.4", "My Level").c_str());
    EXPECT_STREQ("2607db864cb8ce0ccacd6e4438cd2bd9ac5f342e",
                 LevelSharingProtocol::Hash(LevelSharingProtocol::UnknownPlayerId, "1.0.4", "My Level").c_str());
}

TEST_F(LevelSharingProtocolTest, NamesDerivedFromAnAddress)
{
    const int saved = zq::DeviceParams::LevelThumbProfile;
    const struct
    {
        int thumbnailSize;
        const char* url;
        const char* fileName;
        const char* levelName;
        const char* thumbnail;
    } cases[] = {
        {350, "http://h/levels/abc.plist", "abc.plist", "abc", "http://h/levels/abc_175.jpg"},
        {98, "http://h/levels/abc.plist", "abc.plist", "abc", "http://h/levels/abc_98.jpg"},
        {65, "http://h/p/a.b.plist", "a.b.plist", "a.b", "http://h/p/a.b_65.jpg"},
        {130, "noslash", "noslash", "noslash", "noslash_130.jpg"},
        {175, "http://h/p/", "", "", "http://h/p/_175.jpg"},
    };
    for (const auto& c : cases)
    {
        zq::DeviceParams::LevelThumbProfile = c.thumbnailSize;
        const lang::String fileName = LevelSharingProtocol::FileName(c.url);
        EXPECT_STREQ(c.fileName, fileName.c_str()) << c.url;
        EXPECT_STREQ(c.levelName, LevelSharingProtocol::LevelName(fileName).c_str()) << c.url;
        EXPECT_STREQ(c.thumbnail, LevelSharingProtocol::ThumbnailAddress(c.url).c_str()) << c.url;
    }
    zq::DeviceParams::LevelThumbProfile = saved;
}

TEST(LevelSharingProtocol, CutsNamesAtACharacterBoundary)
{
    const struct
    {
        const char* text;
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
        {"\xaf\xaf\xaf\xaf\xaf\xaf\xaf\xaf\xaf\xaf\xaf\xaf\xaf", 11, "\xaf\xaf\xaf\xaf\xaf\xaf\xaf\xaf\xaf\xaf\xaf"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.cut, LevelSharingProtocol::CutAtCharacter(c.text, c.maxBytes).c_str()) << c.text;
}

TEST(LevelSharingProtocol, RepliesThatAreNoJsonParseToNothing)
{
    const auto parse = [](const std::string& text) {
        lang::Array<unsigned char> body;
        body.resize(static_cast<int>(text.size()));
        std::copy(text.begin(), text.end(), body.begin());
        return LevelSharingProtocol::ParseReply(body);
    };
    EXPECT_STREQ("a", parse("{\"url\":\"a\"}").getString("url"));
    EXPECT_TRUE(parse("").isNull());
    EXPECT_TRUE(parse("<html>").isNull());
    EXPECT_TRUE(parse("{\"url\":\"a\"").isNull());
    EXPECT_TRUE(parse(std::string(100000, '[')).isNull());
}

} // namespace
