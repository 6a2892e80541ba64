// The level server's replies as the sharing operations read them: the name check, the upload, a friends'
// list and a featured pack from the same body, and the body's text as a response header. What is read
// must keep its bounds: names cut at a character within their byte limits, a list no longer than asked,
// stars never negative, a pack no longer than what is fetched, and the time an input takes: a reply of the
// largest size taken is read in a small fraction of the limit, however it is shaped.

#include "sharing/HttpUtils.h"
#include "sharing/LevelSharingProtocol.h"
#include "support/FuzzTarget.h"
#include "support/require.h"
#include "world/base/TextFieldUtils.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace
{

const int ListCount = 5;
// Far above what any reply up to the largest the download takes needs, even under the sanitizers, and far
// below what a reading that grows with the square of the reply takes.
const std::chrono::seconds TimeLimit(3);

bool IsCharacterStart(const lang::String& text, int position)
{
    return position >= text.length() || (static_cast<unsigned char>(text.charAt(position)) & 0xC0) != 0x80;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    lang::Array<unsigned char> body;
    body.resize(static_cast<int>(size));
    if (size > 0)
        std::memcpy(body.data(), data, size);

    lang::String title;
    lang::String author;
    if (LevelSharingProtocol::ReadAcceptedNames(body, title, author))
    {
        fuzz::require(title.length() <= LevelSharingProtocol::MaxTitleBytes, "the accepted title fits");
        fuzz::require(author.length() <= LevelSharingProtocol::MaxAuthorBytes, "the accepted author fits");
    }
    lang::String url;
    if (LevelSharingProtocol::ReadUploadedUrl(body, url))
    {
        fuzz::require(url.length() <= LevelSharingProtocol::MaxUploadedUrlBytes,
                      "an uploaded address is bounded");
        fuzz::require(HttpUtils::IsLevelServerAddress(url), "an uploaded address is on the level server");
    }
    lang::Array<zq::SolutionInfo> solutions;
    if (LevelSharingProtocol::ReadSolutionList(body, ListCount, solutions))
    {
        fuzz::require(solutions.size() <= ListCount, "a list keeps at most the count asked");
        for (const zq::SolutionInfo& solution : solutions)
        {
            fuzz::require(solution.stars >= 0, "stars are never negative");
            HttpUtils::IsSharedName(solution.playerId, "");
        }
    }
    lang::String hash;
    lang::Array<LevelSharingProtocol::FeaturedEntry> levels;
    if (LevelSharingProtocol::ReadFeaturedPack(body, hash, levels))
    {
        fuzz::require(levels.size() <= LevelSharingProtocol::FeaturedPackLevels,
                      "a pack keeps what is fetched");
        for (const LevelSharingProtocol::FeaturedEntry& level : levels)
            HttpUtils::IsSharedName(level.uuid, "");
    }

    lang::String header;
    header.assign(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const lang::String eTag = HttpUtils::ParseHeaderField(header, "ETag");
    fuzz::require(eTag.indexOf("\r\n") < 0, "a field's value stays on its line");
    const lang::String cut =
        zq::TextFieldUtils::CutAtCharacter(header.c_str(), LevelSharingProtocol::MaxTitleBytes);
    // The cut takes the text up to its first zero byte, as the reply's C strings end there.
    const int whole =
        std::min(static_cast<int>(std::strlen(header.c_str())), LevelSharingProtocol::MaxTitleBytes);
    fuzz::require(cut.length() <= whole && cut.length() >= whole - 3, "a cut drops at most one character");
    fuzz::require(cut.length() == whole || IsCharacterStart(header, cut.length()),
                  "a shorter cut ends before a character");
    fuzz::require(std::chrono::steady_clock::now() - start < TimeLimit, "an input is read in time");
    return 0;
}
