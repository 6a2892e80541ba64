/*
 * Checks how LevelSharingProtocol signs uploads, derives names from a level's address and reads
 * the server's JSON replies. Replies are built as text, turned into byte arrays and passed to the
 * readers, which return whether they accept them and fill in the caller's variables. Most tests
 * use the fixture for its loaded keys and its level server address; parsing alone needs neither.
 */
#include "sharing/LevelSharingProtocol.h"

#include "SharingFixture.h"
#include "shell/DeviceParams.h"

#include <algorithm>
#include <string>

namespace
{

using LevelSharingProtocolTest = test::SharingFixture;

TEST_F(LevelSharingProtocolTest, HashSignsPlayerVersionSubjectAndTheUploadKey)
{
    // The expected values depend on the keys the fixture loads from the project's key file, so
    // they change if the upload key does.
    EXPECT_STREQ("3d37ecbcb7ccbba31eec64177dfd4ec394f9e2c3",
                 LevelSharingProtocol::Hash("android", "1.0.4", "My Level").c_str());
    EXPECT_STREQ(
        "2607db864cb8ce0ccacd6e4438cd2bd9ac5f342e",
        LevelSharingProtocol::Hash(LevelSharingProtocol::UnknownPlayerId, "1.0.4", "My Level").c_str());
}

TEST_F(LevelSharingProtocolTest, NamesDerivedFromAnAddress)
{
    // The profile is global and is put back at the end. The loop uses EXPECT, not ASSERT, so a
    // failed case can't return before that.
    const int saved = zq::DeviceParams::LevelThumbProfile;
    // A size of 350 gives the suffix 175, while the other sizes are used as they are. Only the
    // last extension goes: "a.b.plist" becomes "a.b", and with size 65 its thumbnail is
    // "a.b_65.jpg". An address ending in a slash gives empty names.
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

lang::Array<unsigned char> bodyOf(const std::string& text)
{
    lang::Array<unsigned char> body;
    body.resize(static_cast<int>(text.size()));
    std::copy(text.begin(), text.end(), body.begin());
    return body;
}

TEST_F(LevelSharingProtocolTest, AcceptedNamesAreCutAtACharacterBoundary)
{
    lang::String title;
    lang::String author;
    // "é" would end at byte 20 of the title and "€" at byte 12 of the author: both are left out whole.
    ASSERT_TRUE(LevelSharingProtocol::ReadAcceptedNames(
        bodyOf("{\"title\":\"Eighteen bytes, ok\xC3\xA9 and more\",\"author\":\"Authorname\xE2\x82\xAC\"}"),
        title, author));
    // The title keeps 18 bytes: "é" takes two more, and a cut between them would leave invalid
    // UTF-8. The author keeps 10, without the three bytes of "€".
    EXPECT_STREQ("Eighteen bytes, ok", title.c_str());
    EXPECT_STREQ("Authorname", author.c_str());
    EXPECT_FALSE(
        LevelSharingProtocol::ReadAcceptedNames(bodyOf("{\"title\":5,\"author\":\"a\"}"), title, author));
}

// Only a link to the level server, as the player would send it, is taken from an upload's reply.
TEST_F(LevelSharingProtocolTest, UploadedUrlIsALinkOnTheLevelServerOnly)
{
    const std::string server = zq::AppConfig::Server.c_str();
    const std::string level = server + "/levels/abc.plist";
    // Longer than the limit by the server's address and a slash; cut to exactly the limit, the
    // same link is accepted.
    const std::string longPath = server + "/" + std::string(LevelSharingProtocol::MaxUploadedUrlBytes, 'a');
    // Several refused rows begin with the server's address as text: a further 0 changes the port,
    // and "@" turns the address into user information before another host.
    const struct
    {
        std::string url;
        bool taken;
    } cases[] = {
        {level, true},
        {longPath.substr(0, LevelSharingProtocol::MaxUploadedUrlBytes), true},
        {longPath, false},
        {std::string(200000, 'a'), false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"http://elsewhere.example/levels/abc.plist", false},
        {server + "0/levels/abc.plist", false},
        {server + "@elsewhere.example/abc.plist", false},
        {"https" + server.substr(4) + "/levels/abc.plist", false},
        {server + "/levels/../../abc", false},
        {"", false},
    };
    for (const auto& c : cases)
    {
        // The starting text shows that a refused link leaves the caller's string untouched.
        lang::String url("unchanged");
        EXPECT_EQ(c.taken, LevelSharingProtocol::ReadUploadedUrl(bodyOf("{\"url\":\"" + c.url + "\"}"), url))
            << c.url.substr(0, 80);
        EXPECT_STREQ(c.taken ? c.url.c_str() : "unchanged", url.c_str());
    }
    lang::String url;
    EXPECT_FALSE(LevelSharingProtocol::ReadUploadedUrl(bodyOf("{\"url\":7}"), url));
}

// A pack may list far more levels than are fetched: the first ones are read, the rest never looked at.
TEST_F(LevelSharingProtocolTest, FeaturedPackReadsTheLevelsThatAreFetched)
{
    // The first nine entries are well formed, so when the ninth is left out it is because of the
    // limit of eight, not its content.
    const auto pack = [](int count, const std::string& filler)
    {
        std::string text = "{\"hash\":\"week\",\"levels\":[";
        for (int i = 0; i < count; ++i)
        {
            text += i > 0 ? "," : "";
            text +=
                i < 9 ? "{\"data_server\":\"d\",\"player_id\":\"p\",\"uuid\":\"u" + std::to_string(i) + "\"}"
                      : filler;
        }
        return text + "]}";
    };
    const struct
    {
        std::string reply;
        int read;
    } cases[] = {
        {pack(7, "0"), 7},
        {pack(8, "0"), 8},
        {pack(9, "0"), 8},
        // The hostile pack: a quarter of a megabyte of entries after the first nine.
        {pack(130000, "0"), 8},
        {"{\"hash\":\"week\",\"levels\":{}}", 0},
        {"{\"hash\":\"week\"}", 0},
    };
    for (const auto& c : cases)
    {
        lang::String hash;
        lang::Array<LevelSharingProtocol::FeaturedEntry> levels;
        // A pack whose levels are missing or no array still counts as read, with an empty list.
        ASSERT_TRUE(LevelSharingProtocol::ReadFeaturedPack(bodyOf(c.reply), hash, levels));
        EXPECT_STREQ("week", hash.c_str());
        ASSERT_EQ(c.read, levels.size()) << c.reply.size();
        for (int i = 0; i < levels.size(); ++i)
        {
            EXPECT_STREQ(("u" + std::to_string(i)).c_str(), levels[i].uuid.c_str());
            EXPECT_STREQ("p", levels[i].playerId.c_str());
            EXPECT_STREQ("d", levels[i].dataServer.c_str());
        }
    }
}

TEST(LevelSharingProtocol, RepliesThatAreNoJsonParseToNothing)
{
    const auto parse = [](const std::string& text)
    {
        lang::Array<unsigned char> body;
        body.resize(static_cast<int>(text.size()));
        std::copy(text.begin(), text.end(), body.begin());
        return LevelSharingProtocol::ParseReply(body);
    };
    EXPECT_STREQ("a", parse("{\"url\":\"a\"}").getString("url"));
    EXPECT_TRUE(parse("").isNull());
    EXPECT_TRUE(parse("<html>").isNull());
    // A complete value inside an unclosed object is not enough: the whole reply has to parse.
    EXPECT_TRUE(parse("{\"url\":\"a\"").isNull());
    // Deep nesting has to end in a null value too, not in an exhausted stack.
    EXPECT_TRUE(parse(std::string(100000, '[')).isNull());
}

} // namespace
