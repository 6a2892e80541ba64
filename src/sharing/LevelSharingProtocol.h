#pragma once

#include "lang/Array.h"
#include "lang/String.h"
#include "sharing/SolutionInfo.h"
#include "util/JSONObject.h"

// What goes over the wire between the game and the level server and is shared by the upload and
// download operations: the constants of every request, the signing hash, the names and addresses
// derived from an address, and reading a JSON reply.
class LevelSharingProtocol
{
public:
    static const char* const UserAgent;
    static constexpr unsigned int TimeoutSeconds = 60;
    static const char* const UnknownPlayerId;
    static const char* const NameCheckPath;
    static const char* const UploadPath;
    static const char* const FeaturedPackPage;
    static const char* const SolutionListPattern;
    static const char* const FileExtension;
    static const char* const CacheExtension;

    // What a reply may hold; a larger one fails with 0.
    static constexpr int MaxJsonReplyBytes = 256 << 10;
    static constexpr int MaxFileBytes = 1 << 20;
    static constexpr int MaxThumbnailBytes = 512 << 10;
    // The accepted names are cut to these many bytes, at a character boundary.
    static constexpr int MaxTitleBytes = 19;
    static constexpr int MaxAuthorBytes = 11;
    static constexpr int MaxThumbnailSize = 175;
    // The levels of a featured pack that are fetched; the rest of a longer list is never read.
    static constexpr int FeaturedPackLevels = 8;
    // The longest address of an uploaded level that goes into the player's message.
    static constexpr int MaxUploadedUrlBytes = 2048;

    // The server's base address followed by the path.
    static lang::String ServerAddress(const lang::String& path);
    // SHA-1, as 40 lower-case hexadecimal digits, of player id, version, subject and the upload key.
    static lang::String Hash(const lang::String& playerId, const lang::String& version,
                             const lang::String& subject);
    // The part after the last "/", the whole address without one.
    static lang::String FileName(const lang::String& url);
    // The file name up to its last ".".
    static lang::String LevelName(const lang::String& fileName);
    // "{address without extension}_{size}.jpg", the size the level thumbnails' of this device, at most 175.
    static lang::String ThumbnailAddress(const lang::String& url);
    // The reply parsed as JSON; a view without value when it is none.
    static util::JSONObject ParseReply(const lang::Array<unsigned char>& body);

    // One level of a featured pack, as listed.
    struct FeaturedEntry
    {
        lang::String dataServer;
        lang::String playerId;
        lang::String uuid;
    };

    // Reading the replies: false when the body is not JSON. Missing or non-string members read as empty.
    // The accepted names of a name check, false also when either is missing or not a string.
    static bool ReadAcceptedNames(const lang::Array<unsigned char>& body, lang::String& title,
                                  lang::String& author);
    // The uploaded level's address, false also when it is missing, not a string, longer than
    // MaxUploadedUrlBytes or not an address on the configured level server.
    static bool ReadUploadedUrl(const lang::Array<unsigned char>& body, lang::String& url);
    // At most maxCount entries of a friends' list; "stars" by its leading digits, at most the largest int.
    static bool ReadSolutionList(const lang::Array<unsigned char>& body, int maxCount,
                                 lang::Array<zq::SolutionInfo>& solutions);
    // The pack's hash and its first FeaturedPackLevels levels; fewer only when fewer are listed.
    static bool ReadFeaturedPack(const lang::Array<unsigned char>& body, lang::String& hash,
                                 lang::Array<FeaturedEntry>& levels);
};
