#include "sharing/LevelSharingProtocol.h"

#include "crypto/KeyStore.h"
#include "crypto/SHA1.h"
#include "lang/Format.h"
#include "play/ThumbnailUtils.h"
#include "world/progress/AppConfig.h"

#include <cstring>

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
        length = maxBytes;
        // A continuation byte at the cut means the character it belongs to does not fit.
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        {
            --length;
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
