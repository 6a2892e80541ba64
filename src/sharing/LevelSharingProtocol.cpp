#include "sharing/LevelSharingProtocol.h"

#include "crypto/KeyStore.h"
#include "crypto/SHA1.h"
#include "lang/Format.h"
#include "play/ThumbnailUtils.h"
#include "world/progress/AppConfig.h"

#include <climits>
#include <cstring>

namespace
{

// Leading decimal digits, 0 without any; a number too large for an int stays at the largest.
int leadingNumber(const char* text)
{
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
    lang::String text(playerId);
    text.append(version);
    text.append(subject);
    text.append(reinterpret_cast<const char*>(key.data()), key.size());
    return crypto::SHA1().getHashAsHex(text);
}

lang::String LevelSharingProtocol::FileName(const lang::String& url)
{
    lang::String name;
    name.assign(url, url.lastIndexOf("/", url.length()) + 1);
    return name;
}

lang::String LevelSharingProtocol::LevelName(const lang::String& fileName)
{
    const int dot = fileName.lastIndexOf(".", fileName.length());
    lang::String name;
    name.assign(fileName, 0, dot < 0 ? lang::String::END : static_cast<unsigned>(dot));
    return name;
}

lang::String LevelSharingProtocol::ThumbnailAddress(const lang::String& url)
{
    const int levelSize = ThumbnailUtils::GetThumbnailSize(ThumbnailUtils::Level);
    const int size = levelSize < MaxThumbnailSize ? levelSize : MaxThumbnailSize;
    return lang::Format("{0}_{1}{2}", LevelName(url), size, ".jpg").format();
}

lang::String LevelSharingProtocol::CutAtCharacter(const char* text, int maxBytes)
{
    int length = static_cast<int>(std::strlen(text));
    if (length > maxBytes)
    {
        // A continuation byte at the cut means the character it belongs to does not fit. A character has
        // at most three of them; more are no UTF-8, and the text is cut where it stands.
        const int cut = maxBytes;
        length = cut;
        while (length > 0 && cut - length < 3 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        {
            --length;
        }
        if ((static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        {
            length = cut;
        }
    }
    lang::String cut;
    cut.assign(text, length);
    return cut;
}

util::JSONObject LevelSharingProtocol::ParseReply(const lang::Array<unsigned char>& body)
{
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
    title = CutAtCharacter(acceptedTitle, MaxTitleBytes);
    author = CutAtCharacter(acceptedAuthor, MaxAuthorBytes);
    return true;
}

bool LevelSharingProtocol::ReadUploadedUrl(const lang::Array<unsigned char>& body, lang::String& url)
{
    const util::JSONObject reply = ParseReply(body);
    const char* const address = reply.getString("url");
    if (!address)
    {
        return false;
    }
    url = address;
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
    const int listed = reply.getArraySize();
    const int count = listed < maxCount ? listed : (maxCount > 0 ? maxCount : 0);
    solutions.clear();
    solutions.resize(count);
    for (int i = 0; i < count; ++i)
    {
        const util::JSONObject entry = reply.getObjectAt(i);
        solutions[i].playerId = stringOrEmpty(entry.getString("player_id"));
        solutions[i].stars = leadingNumber(entry.getString("stars"));
        solutions[i].url = stringOrEmpty(entry.getString("url"));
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
    levels.clear();
    levels.resize(list.getArraySize());
    for (int i = 0; i < levels.size(); ++i)
    {
        const util::JSONObject level = list.getObjectAt(i);
        levels[i].dataServer = stringOrEmpty(level.getString("data_server"));
        levels[i].playerId = stringOrEmpty(level.getString("player_id"));
        levels[i].uuid = stringOrEmpty(level.getString("uuid"));
    }
    return true;
}
