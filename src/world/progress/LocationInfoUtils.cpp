/*
 * Reads location files, property lists with a title and an ordered list of level names, into
 * LocationInfo records, writes them back, and turns a listed level into a path. Both loaders reset
 * the record and share ReadLocationFile, which adds names through AddLevel, so a name from a file
 * meets the same test as one added by code. CreateLevelPathName tests name and folder again,
 * because a record can also be filled directly. LoadFromDocs and Save hold the data file lock
 * while they work; Load reads assets and takes no lock.
 */
#include "world/progress/LocationInfoUtils.h"

#include "Containers/DataDictionary.h"
#include "lang/Format.h"
#include "lang/ScopedLock.h"
#include "lang/System.h"
#include "world/base/TextFieldUtils.h"
#include "world/base/math/Random.h"
#include "world/levels/LocationInfo.h"
#include "world/progress/AppConfig.h"
#include "world/progress/DataFileLock.h"
#include "world/progress/SerializationUtils.h"

#include <cstring>
#include <memory>

#include <strings.h>

namespace zq
{

namespace
{

// Indexed by chapter. The text serves both as the folder in the asset path and as the record's
// folder field, from which level paths are built later.
const char* const ChapterFolders[LocationInfoUtils::ChapterCount] = {"00_Classroom", "01_Backyard", "02_Room",
                                                                     "03_Treehouse"};
// The longest number that GenerateUniqueFilename appends.
const int UniqueSuffixDigits = 5;

const char* const LocationListName = "0_Location";
const char* const SolutionSuffix = "_solution";

lang::String LocationFileName()
{
    return lang::Format("{0}{1}", LocationListName, ".plist").format();
}

// The file name up to its last ".".
lang::String StemOf(const char* fileName)
{
    // "a.b.plist" gives "a.b"; a name without a dot is kept whole.
    const char* const dot = std::strrchr(fileName, '.');
    lang::String stem;
    stem.assign(fileName, dot ? static_cast<int>(dot - fileName) : static_cast<int>(std::strlen(fileName)));
    return stem;
}

// A level of such a name would be stored over the data directory's own file, or be read as a level's
// solution; case is ignored, as the lists compare names.
bool IsOwnFileName(const char* name)
{
    // Stems are compared because level names are listed without an extension.
    const lang::String own[] = {LocationListName, StemOf(AppConfig::GameProgressFile),
                                StemOf(AppConfig::SolutionCacheListFile)};
    for (const lang::String& reserved : own)
    {
        if (strcasecmp(name, reserved.c_str()) == 0)
        {
            return true;
        }
    }
    // The length test comes first, or the pointer would start before a name shorter than the
    // suffix. The bare suffix counts as a match too.
    const size_t length = std::strlen(name);
    const size_t suffix = std::strlen(SolutionSuffix);
    return length >= suffix && strcasecmp(name + length - suffix, SolutionSuffix) == 0;
}

// Tells folders of the data directory from asset folders; CreateLevelPathName picks the root of
// its path by this.
bool IsDataDirectoryFolder(const char* folder)
{
    return std::strcmp(folder, AppConfig::DownloadedDir) == 0 ||
           std::strcmp(folder, AppConfig::SandboxDir) == 0 ||
           std::strcmp(folder, AppConfig::FeaturedDir) == 0;
}

// Reads a location file into a record that was just reset; names that could not become file names are
// left out of the list.
void ReadLocationFile(LocationInfo& info, const lang::String& folder, const lang::String& path,
                      bool fromAssets)
{
    // A folder cut to fit would name another folder, so one that does not fit stays empty and gives no
    // level paths.
    if (!TextFieldUtils::Copy(info.folder, LocationInfo::FolderBytes, folder.c_str()))
    {
        info.folder[0] = '\0';
    }
    const std::unique_ptr<Containers::DataDictionary> dictionary(
        SerializationUtils::LoadDictionary(path, fromAssets, SerializationUtils::MaxLocationFileBytes));
    if (!dictionary)
    {
        return;
    }
    TextFieldUtils::Copy(info.name, LocationInfo::NameBytes, dictionary->GetValueString("name").c_str());
    const Containers::DataDictionary* const levels = dictionary->GetValueArray("levels");
    if (!levels)
    {
        return;
    }
    // The position in the file and the count in the record advance separately: a refused name
    // takes no slot, so "a", "0_Location", "b" are stored as levels 0 and 1.
    for (int i = 0; i < levels->Size() && info.levelCount < LocationInfo::MaxLevels; ++i)
    {
        LocationInfoUtils::AddLevel(info, levels->GetValueString(i));
    }
}

bool EqualsIgnoringCase(const char* a, const char* b)
{
    return lang::String(a).toLowerCase() == lang::String(b).toLowerCase();
}

} // namespace

// A count of -3 gives 0 and one above MaxLevels gives MaxLevels, so loops up to this value stay
// inside the levels array.
int LocationInfoUtils::GetLevelCount(const LocationInfo& info)
{
    if (info.levelCount < 0)
    {
        return 0;
    }
    return info.levelCount < LocationInfo::MaxLevels ? info.levelCount : LocationInfo::MaxLevels;
}

void LocationInfoUtils::Load(LocationInfo& info, int index)
{
    // The reset comes before the range test, so a bad index cannot leave the previous chapter's
    // levels in the record.
    info = LocationInfo();
    if (index < 0 || index >= ChapterCount)
    {
        return;
    }
    const lang::String path = SerializationUtils::AllocPathFromBundle(
        lang::Format("/Levels/{0}/{1}", ChapterFolders[index], LocationFileName()).format());
    ReadLocationFile(info, ChapterFolders[index], path, true);
    // Set after the read whether or not it succeeded. An index of 0 or more marks a built-in
    // chapter; LocationStateUtils treats a negative one as a data-directory list.
    info.index = index;
}

void LocationInfoUtils::LoadFromDocs(LocationInfo& info, const lang::String& folder)
{
    // Save takes the same lock, so a list is not read while Save is replacing it.
    const lang::ScopedLock held(DataFileLock::Get());
    info = LocationInfo();
    ReadLocationFile(info, folder, SerializationUtils::AllocPathFromDocs(folder, LocationFileName()), false);
}

bool LocationInfoUtils::Save(const LocationInfo& info, const lang::String& folder)
{
    const lang::ScopedLock held(DataFileLock::Get());
    Containers::DataDictionary dictionary;
    dictionary.AddValueString("name", info.name);
    // The entries are added in list order under the keys "0", "1" and so on, and read back by
    // position. The pointer owns the list until release hands it to the dictionary.
    std::unique_ptr<Containers::DataDictionary> levels(new Containers::DataDictionary());
    for (int i = 0; i < GetLevelCount(info); ++i)
    {
        levels->AddValueString(lang::Format("{0}", i).format(), info.levels[i]);
    }
    dictionary.AddValueArray("levels", levels.release());
    return SerializationUtils::SaveDictionary(
        dictionary, SerializationUtils::AllocPathFromDocs(folder, LocationFileName()));
}

lang::String LocationInfoUtils::CreateLevelPathName(const LocationInfo& info, int levelIndex)
{
    // FolderBytes - 1 leaves room for the terminating NUL. A folder that did not fit on loading
    // was stored empty.
    if (levelIndex < 0 || levelIndex >= GetLevelCount(info) || !IsValidLevelName(info.levels[levelIndex]) ||
        !TextFieldUtils::IsSafeFileName(info.folder, LocationInfo::FolderBytes - 1))
    {
        return lang::String();
    }
    const char* const name = info.levels[levelIndex];
    if (IsDataDirectoryFolder(info.folder))
    {
        return SerializationUtils::AllocPathFromDocs(info.folder, name);
    }
    // Level "x" of chapter 1 becomes "Levels/01_Backyard/x" under the application path.
    return SerializationUtils::AllocPathFromBundle(
        lang::Format("Levels/{0}/{1}", info.folder, name).format());
}

int LocationInfoUtils::GetLevelIndex(const LocationInfo& info, const char* name)
{
    if (!name)
    {
        return -1;
    }
    for (int i = 0; i < GetLevelCount(info); ++i)
    {
        if (EqualsIgnoringCase(info.levels[i], name))
        {
            return i;
        }
    }
    return -1;
}

// Duplicates are not looked for, so a caller that needs distinct names asks GetLevelIndex first.
// The bounded count is used for the slot: a record with a count of -2 gets the name in slot 0 and
// a count of 1.
bool LocationInfoUtils::AddLevel(LocationInfo& info, const lang::String& name)
{
    const int count = GetLevelCount(info);
    // A NUL inside the text would make the stored name another one than the caller's.
    const bool whole = static_cast<int>(std::strlen(name.c_str())) == name.length();
    if (count >= LocationInfo::MaxLevels || !whole || !IsValidLevelName(name.c_str()))
    {
        return false;
    }
    TextFieldUtils::Copy(info.levels[count], LocationInfo::LevelNameBytes, name.c_str());
    info.levelCount = count + 1;
    return true;
}

bool LocationInfoUtils::RemoveLevel(LocationInfo& info, int levelIndex)
{
    const int count = GetLevelCount(info);
    if (levelIndex < 0 || levelIndex >= count)
    {
        return false;
    }
    // The rows overlap, hence memmove. With five levels, removing index 1 moves rows 2 to 4 down
    // to 1 to 3; removing the last one moves nothing.
    std::memmove(info.levels[levelIndex], info.levels[levelIndex + 1],
                 static_cast<size_t>(count - 1 - levelIndex) * LocationInfo::LevelNameBytes);
    // The freed last row would otherwise still hold a copy of the name that moved down.
    std::memset(info.levels[count - 1], 0, LocationInfo::LevelNameBytes);
    info.levelCount = count - 1;
    return true;
}

void LocationInfoUtils::GenerateUniqueFilename(const LocationInfo& info, char* name, int capacity)
{
    const int limit = capacity < LocationInfo::LevelNameBytes ? capacity : LocationInfo::LevelNameBytes;
    const int baseBytes = limit - UniqueSuffixDigits;
    if (baseBytes < 1)
    {
        return;
    }
    // The base is kept apart from name, so a further try appends to the same base and not to the
    // candidate before it.
    char base[LocationInfo::LevelNameBytes];
    TextFieldUtils::Copy(base, baseBytes, name);
    Random random;
    random.SetSeed(static_cast<int32_t>(lang::System::currentTimeMillis()));
    for (;;)
    {
        const lang::String candidate = lang::Format("{0}{1}", base, random.GetInt(0, 2147483647)).format();
        if (GetLevelIndex(info, candidate.c_str()) < 0)
        {
            TextFieldUtils::Copy(name, capacity, candidate.c_str());
            return;
        }
    }
}

int LocationInfoUtils::GetMaxStarCount(const LocationInfo& info)
{
    return 3 * GetLevelCount(info);
}

lang::String LocationInfoUtils::GetLocationFileName()
{
    return LocationFileName();
}

bool LocationInfoUtils::IsValidLevelName(const char* name)
{
    // The file name test runs first, so IsOwnFileName measures and compares only text that passed
    // it.
    return TextFieldUtils::IsSafeFileName(name, LocationInfo::LevelNameBytes - 1) && !IsOwnFileName(name);
}

} // namespace zq
