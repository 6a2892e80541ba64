/*
 * Builds the addresses, file names and signing hash used in requests to the level server, and
 * turns its JSON replies into strings and lists. Nothing is kept between calls. The readers go
 * through ParseReply, answer false for a reply they refuse, and write their output arguments only
 * after their checks have passed, so a failed read leaves the caller's values as they were.
 */
#include "sharing/LevelSharingProtocol.h"

#include "crypto/KeyStore.h"
#include "crypto/SHA1.h"
#include "lang/Format.h"
#include "play/ThumbnailUtils.h"
#include "sharing/HttpUtils.h"
#include "world/base/TextFieldUtils.h"
#include "world/progress/AppConfig.h"

#include <climits>
#include <cstring>

namespace
{

// Leading decimal digits, 0 without any; a number too large for an int stays at the largest.
int leadingNumber(const char* text)
{
    // Before a multiplication the value is at most INT_MAX, so ten times it plus a digit still
    // fits a long long and the check below comes in time. "12abc" gives 12, while "-5" gives 0
    // because the sign is no digit.
    long long value = 0;
    for (const char* p = text ? text : ""; *p >= '0' && *p <= '9'; ++p)
    {
        value = value * 10 + (*p - '0');
        if (value > INT_MAX)
        {
            return INT_MAX;
        }
    }
    return static_cast<int>(value);
}

lang::String stringOrEmpty(const char* text)
{
    return lang::String(text ? text : "");
}

} // namespace

const char* const LevelSharingProtocol::UserAgent = "Splendy Vemo";
const char* const LevelSharingProtocol::UnknownPlayerId = "___unknown___";
const char* const LevelSharingProtocol::NameCheckPath = "/goodname.php";
const char* const LevelSharingProtocol::UploadPath = "/upload.php";
const char* const LevelSharingProtocol::FeaturedPackPage = "most-splendy.php";
// Filled by position: slugs "a" and "b", offset 20 and num 10 end in
// "location_slug=a&level_slug=b&offset=20&num=10&count".
const char* const LevelSharingProtocol::SolutionListPattern =
    "friends.php?location_slug={0}&level_slug={1}&offset={2}&num={3}&count";
const char* const LevelSharingProtocol::FileExtension = ".plist";
const char* const LevelSharingProtocol::CacheExtension = ".cache";

lang::String LevelSharingProtocol::ServerAddress(const lang::String& path)
{
    return lang::Format("{0}{1}", zq::AppConfig::Server, path).format();
}

lang::String LevelSharingProtocol::Hash(const lang::String& playerId, const lang::String& version,
                                        const lang::String& subject)
{
    const lang::Array<unsigned char>& key = crypto::KeyStore::getUploadKey();
    // The digest depends on this order, with the key last. The key is raw bytes, so its length is
    // passed along with it.
    lang::String text(playerId);
    text.append(version);
    text.append(subject);
    text.append(reinterpret_cast<const char*>(key.data()), key.size());
    return crypto::SHA1().getHashAsHex(text);
}

lang::String LevelSharingProtocol::FileName(const lang::String& url)
{
    lang::String name;
    // Without a "/" the index is -1, and adding 1 starts the copy at 0. For "a/b/c.plist" the
    // index is 3 and the copy starts at 4, giving "c.plist".
    name.assign(url, url.lastIndexOf("/", url.length()) + 1);
    return name;
}

lang::String LevelSharingProtocol::LevelName(const lang::String& fileName)
{
    const int dot = fileName.lastIndexOf(".", fileName.length());
    lang::String name;
    // Only the last dot counts: "a.b.plist" gives "a.b". Whatever stands before it is kept,
    // folders included, which ThumbnailAddress needs when it passes a whole address.
    name.assign(fileName, 0, dot < 0 ? lang::String::END : static_cast<unsigned>(dot));
    return name;
}

lang::String LevelSharingProtocol::ThumbnailAddress(const lang::String& url)
{
    const int levelSize = ThumbnailUtils::GetThumbnailSize(ThumbnailUtils::Level);
    // A device size of 200 is lowered to 175, so "x/abc.plist" becomes "x/abc_175.jpg"; a size of
    // 100 stays and gives "x/abc_100.jpg".
    const int size = levelSize < MaxThumbnailSize ? levelSize : MaxThumbnailSize;
    return lang::Format("{0}_{1}{2}", LevelName(url), size, ".jpg").format();
}

util::JSONObject LevelSharingProtocol::ParseReply(const lang::Array<unsigned char>& body)
{
    // The parser gets a pointer without a length, so the text must end in a zero byte. The body is
    // const and is copied to append one.
    lang::Array<unsigned char> text(body);
    text.add(0);
    return util::JSONObject(reinterpret_cast<const char*>(text.data()));
}

// Reading the replies

bool LevelSharingProtocol::ReadAcceptedNames(const lang::Array<unsigned char>& body, lang::String& title,
                                             lang::String& author)
{
    const util::JSONObject reply = ParseReply(body);
    const char* const acceptedTitle = reply.getString("title");
    const char* const acceptedAuthor = reply.getString("author");
    if (!acceptedTitle || !acceptedAuthor)
    {
        return false;
    }
    title = zq::TextFieldUtils::CutAtCharacter(acceptedTitle, MaxTitleBytes);
    author = zq::TextFieldUtils::CutAtCharacter(acceptedAuthor, MaxAuthorBytes);
    return true;
}

bool LevelSharingProtocol::ReadUploadedUrl(const lang::Array<unsigned char>& body, lang::String& url)
{
    const util::JSONObject reply = ParseReply(body);
    const char* const address = reply.getString("url");
    // Tested before the address is copied; exactly MaxUploadedUrlBytes bytes still pass.
    if (!address || std::strlen(address) > static_cast<size_t>(MaxUploadedUrlBytes))
    {
        return false;
    }
    // The address goes into the message the player sends: only a link to the level server itself.
    const lang::String uploaded(address);
    if (!HttpUtils::IsLevelServerAddress(uploaded))
    {
        return false;
    }
    url = uploaded;
    return true;
}

bool LevelSharingProtocol::ReadSolutionList(const lang::Array<unsigned char>& body, int maxCount,
                                            lang::Array<zq::SolutionInfo>& solutions)
{
    const util::JSONObject reply = ParseReply(body);
    if (reply.isNull())
    {
        return false;
    }
    solutions.clear();
    // The first index without an entry ends the list: with maxCount 10 and three entries, i = 3
    // stops the loop and three solutions are returned. An empty list is a success, not a failure.
    for (int i = 0; i < maxCount; ++i)
    {
        const util::JSONObject entry = reply.getObjectAt(i);
        if (entry.isNull())
        {
            break;
        }
        zq::SolutionInfo solution;
        solution.playerId = stringOrEmpty(entry.getString("player_id"));
        solution.stars = leadingNumber(entry.getString("stars"));
        solution.url = stringOrEmpty(entry.getString("url"));
        solutions.add(solution);
    }
    return true;
}

bool LevelSharingProtocol::ReadFeaturedPack(const lang::Array<unsigned char>& body, lang::String& hash,
                                            lang::Array<FeaturedEntry>& levels)
{
    const util::JSONObject reply = ParseReply(body);
    if (reply.isNull())
    {
        return false;
    }
    hash = stringOrEmpty(reply.getString("hash"));
    const util::JSONObject list = reply.getObject("levels");
    // An element by index is found by walking the list from its start, and a reply may list many more
    // levels than are fetched: only those are walked to, the rest is never looked at.
    levels.clear();
    for (int i = 0; i < FeaturedPackLevels; ++i)
    {
        const util::JSONObject level = list.getObjectAt(i);
        if (level.isNull())
        {
            break;
        }
        FeaturedEntry entry;
        entry.dataServer = stringOrEmpty(level.getString("data_server"));
        entry.playerId = stringOrEmpty(level.getString("player_id"));
        entry.uuid = stringOrEmpty(level.getString("uuid"));
        levels.add(entry);
    }
    return true;
}
