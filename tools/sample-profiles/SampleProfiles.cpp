/*
 * Prepares a data folder by loading enciphered lists from an asset or chapter folder, changing or
 * building dictionaries in memory, and saving them under the data folder. The stream classes
 * resolve names against a root path that is shared static state, so each read or write sets the
 * root, does its work and resets it before a failure is thrown. Keys have to be in the key store
 * before an enciphered list is read; the progress writer loads them, and the own-level writer
 * relies on that having happened.
 */
#include "SampleProfiles.h"

#include "Containers/DataDictionary.h"
#include "common/ToolOptions.h"
#include "crypto/KeyStore.h"
#include "io/AppDataInputStream.h"
#include "io/AppDataOutputStream.h"
#include "world/levels/LocationInfo.h"
#include "world/progress/AppConfig.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/SerializationUtils.h"

#include <filesystem>
#include <stdexcept>

namespace tools
{

namespace
{

// Reads an enciphered property list of a folder; the streams' roots are put back whatever happens.
bool load(const std::string& folder, const std::string& name, Containers::DataDictionary& into)
{
    // The root belongs to the stream class and not to this call, so two loads with different
    // folders must not overlap.
    io::AppDataInputStream::setRootPath(folder.c_str());
    const bool loaded = into.Load(name.c_str(), false);
    io::AppDataInputStream::setRootPath("");
    return loaded;
}

} // namespace

void SampleProfiles::WriteFirstChapterNearlyDone(const std::string& assets, const std::string& dataDir)
{
    // This comes first because the level list read below is enciphered with the file key from this
    // keys file.
    if (!crypto::KeyStore::load(ToolOptions::readFile(assets + "/config/keys.txt").c_str()))
    {
        throw std::runtime_error("cannot load the keys of " + assets);
    }
    Containers::DataDictionary location;
    const bool loaded = load(assets + "/Data", "Levels/00_Classroom/0_Location.plist", location);
    const Containers::DataDictionary* const levels = location.GetValueArray("levels");
    // One test covers both a list that did not load and one that loaded without a "levels" array,
    // which the loop below would otherwise dereference as null.
    if (!loaded || !levels)
    {
        throw std::runtime_error("cannot read the first chapter's level list in " + assets);
    }
    Containers::DataDictionary progress;
    progress.AddValueBool("Visited", true);
    progress.AddValueBool("Finished", false);
    auto* const levelData = new Containers::DataDictionary();
    // The level names in the array become the keys of LevelData. With three levels the statuses
    // are 2, 6, 6 and played is false, true, true; an empty array gives an empty LevelData.
    for (int i = 0; i < levels->Size(); ++i)
    {
        auto* const level = new Containers::DataDictionary();
        // Playable, or completed with three stars.
        level->AddValueInteger("status", i == 0 ? 2 : 6);
        level->AddValueBool("played", i != 0);
        levelData->AddValueDictionary(levels->GetValueString(i), level);
    }
    progress.AddValueDictionary("LevelData", levelData);
    // Missing parent folders are made as well, and folders that already exist are no error, so a
    // data folder can be used again.
    std::filesystem::create_directories(dataDir + "/State/Profile0");
    io::AppDataOutputStream::setRootPath(dataDir.c_str());
    const bool saved = progress.Save("State/Profile0/LOCATION_CLASSROOM.plist");
    io::AppDataOutputStream::setRootPath("");
    if (!saved)
    {
        throw std::runtime_error("cannot write the first chapter's progress into " + dataDir);
    }
}

// Loads no keys itself: RoadDriver::Run calls it after WriteFirstChapterNearlyDone, which has done
// so.
void SampleProfiles::WriteOwnLevel(const std::string& chapterLevels, const std::string& dataDir,
                                   const std::string& name, const std::string& chapterLevel,
                                   const std::string& title, bool tested)
{
    Containers::DataDictionary level;
    if (!load(chapterLevels + "/00_Classroom", chapterLevel + ".plist", level))
    {
        throw std::runtime_error("cannot read the level " + chapterLevel + " in " + chapterLevels);
    }
    level.AddValueString("title", title.c_str());
    level.AddValueBool("tested", tested);
    std::filesystem::create_directories(dataDir + "/" + zq::AppConfig::SandboxDir);
    io::AppDataOutputStream::setRootPath(dataDir.c_str());
    zq::LocationInfo own;
    // The level file is written before the list that names it, and && stops at the first failure,
    // so a level that could not be saved is not put in a saved list.
    const bool saved =
        level.Save(zq::SerializationUtils::AllocSandboxFilePath((name + ".plist").c_str()).c_str()) &&
        zq::LocationInfoUtils::AddLevel(own, name.c_str()) &&
        zq::LocationInfoUtils::Save(own, zq::AppConfig::SandboxDir);
    io::AppDataOutputStream::setRootPath("");
    if (!saved)
    {
        throw std::runtime_error("cannot write the own level " + name + " into " + dataDir);
    }
}

} // namespace tools
