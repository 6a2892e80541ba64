// The location reader for the data-directory folders of downloaded, featured and own levels: the input is
// the level list's property-list text, stored enciphered as "0_Location.plist" of the downloads folder.
// The record keeps its texts within their fields and its count within its capacity, every level path it
// gives stays inside the data directory, and the titles of its levels read. Saving the record keeps every
// level: the file loads back with the same count, and once its texts are as the writer writes them, it
// loads back as the same record.

#include "io/AppData.h"
#include "support/DataDirectory.h"
#include "support/FuzzTarget.h"
#include "support/require.h"
#include "world/levels/LocationInfo.h"
#include "world/progress/AppConfig.h"
#include "world/progress/LevelInfoUtils.h"
#include "world/progress/LocationInfoUtils.h"

#include <cstring>
#include <memory>
#include <string>

namespace
{

bool Terminated(const char* field, size_t capacity)
{
    return std::memchr(field, 0, capacity) != nullptr;
}

bool SameRecord(const zq::LocationInfo& a, const zq::LocationInfo& b)
{
    if (a.index != b.index || a.levelCount != b.levelCount || std::strcmp(a.folder, b.folder) != 0 ||
        std::strcmp(a.name, b.name) != 0)
    {
        return false;
    }
    for (int i = 0; i < a.levelCount; ++i)
    {
        if (std::strcmp(a.levels[i], b.levels[i]) != 0)
        {
            return false;
        }
    }
    return true;
}

void Check(const zq::LocationInfo& info)
{
    fuzz::require(info.levelCount >= 0 && info.levelCount <= zq::LocationInfo::MaxLevels,
                  "the level count is within the list");
    fuzz::require(Terminated(info.folder, sizeof info.folder) && Terminated(info.name, sizeof info.name),
                  "the folder and the title end inside their fields");
    fuzz::require(zq::LocationInfoUtils::GetMaxStarCount(info) == 3 * info.levelCount,
                  "three stars per level");
    for (int i = 0; i < info.levelCount; ++i)
    {
        fuzz::require(Terminated(info.levels[i], sizeof info.levels[i]),
                      "a level name ends inside its field");
        const lang::String path = zq::LocationInfoUtils::CreateLevelPathName(info, i);
        fuzz::require(path.length() == 0 || io::AppData::getFullPath(path + "_solution.plist").length() > 0,
                      "a level path stays inside the data directory");
        const int found = zq::LocationInfoUtils::GetLevelIndex(info, info.levels[i]);
        fuzz::require(found >= 0 && found <= i, "a listed level is found");
        zq::LevelInfoUtils::LoadLevelTitle(i, info, false);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::DataDirectory& directory = fuzz::DataDirectory::instance();
    const std::string folder = zq::AppConfig::DownloadedDir;
    directory.putEnciphered(folder + "/0_Location.plist",
                            std::string(reinterpret_cast<const char*>(data), size));
    const std::unique_ptr<zq::LocationInfo> info = std::make_unique<zq::LocationInfo>();
    zq::LocationInfoUtils::LoadFromDocs(*info, folder.c_str());
    Check(*info);
    fuzz::require(zq::LocationInfoUtils::Save(*info, folder.c_str()), "a loaded location saves");
    const std::unique_ptr<zq::LocationInfo> saved = std::make_unique<zq::LocationInfo>();
    zq::LocationInfoUtils::LoadFromDocs(*saved, folder.c_str());
    fuzz::require(saved->levelCount == info->levelCount, "a saved location keeps every level");
    fuzz::require(zq::LocationInfoUtils::Save(*saved, folder.c_str()), "a location saves again");
    const std::unique_ptr<zq::LocationInfo> again = std::make_unique<zq::LocationInfo>();
    zq::LocationInfoUtils::LoadFromDocs(*again, folder.c_str());
    fuzz::require(SameRecord(*saved, *again), "a saved location loads back as the same record");
    return 0;
}
