/*
 * Keeps the progress in a location as one status number for each level, ordered so that a higher
 * number is a better state: from Playable on a level is open, from Completed on it is done, and
 * the distance above Completed is its star count. Load fills the record from the profile's file or
 * with fresh values and then opens rows; MarkLevelAsDone raises statuses and Save writes them. In
 * memory a state matches its LocationInfo by index, in the file by level name, so a reordered list
 * keeps its progress. The same list therefore has to go with the state until it is loaded again.
 */
#include "world/progress/LocationStateUtils.h"

#include "Containers/DataDictionary.h"
#include "lang/Format.h"
#include "lang/ScopedLock.h"
#include "world/base/TextFieldUtils.h"
#include "world/levels/GoalState.h"
#include "world/levels/LocationInfo.h"
#include "world/levels/LocationState.h"
#include "world/progress/DataFileLock.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/SerializationUtils.h"

#include <memory>

namespace zq
{

namespace
{

// Levels open in rows: 0 to 3 are the first row, 4 to 7 the second.
const int RowLength = 4;
const int MaxStars = 3;

// Tests against the array's capacity, not the length of a list, for the methods that get no
// LocationInfo.
bool IsLevelIndex(int level)
{
    return level >= 0 && level < LocationInfo::MaxLevels;
}

// Held to 0 to 3 because the result is added to Completed to form a status: -1 counts as 0 and 5
// as 3.
int StarsOf(const GoalState& goal)
{
    return goal.starsCollected < 0 ? 0 : (goal.starsCollected > MaxStars ? MaxStars : goal.starsCollected);
}

// Stars raise the status above Completed, so a test for equality would miss levels done with
// stars.
bool IsCompleted(const LocationState::Level& level)
{
    return level.status >= LocationState::Completed;
}

// The location's title names its progress file, so it has to be a plain file name. A data-directory list
// stored without a title keeps its progress under its folder's name, so that it is kept at all.
bool StateFilePath(const LocationInfo& info, int profile, lang::String& path)
{
    // Only a record with a negative index falls back to its folder; a built-in chapter without a
    // title does not.
    const bool untitled = info.index < 0 && info.name[0] == '\0';
    const char* const name = untitled ? info.folder : info.name;
    // The limit has to belong to the field that was chosen, since folder and name have sizes of
    // their own.
    const int capacity = untitled ? LocationInfo::FolderBytes : LocationInfo::NameBytes;
    if (!TextFieldUtils::IsSafeFileName(name, capacity - 1))
    {
        return false;
    }
    path = SerializationUtils::AllocStateFilePath(lang::Format("{0}{1}", name, ".plist").format(), profile);
    return true;
}

// A stored level counts only with both values and a status that exists.
bool ReadStoredLevel(const Containers::DataDictionary* levelData, const char* name,
                     LocationState::Level& level)
{
    // The level is written only after the tests have passed, so on false the caller still has to
    // set both of its fields.
    const Containers::DataDictionary* const entry = levelData ? levelData->GetValueDictionary(name) : nullptr;
    if (!entry || !entry->ContainsKey("status") || !entry->ContainsKey("played"))
    {
        return false;
    }
    const int status = entry->GetValueInteger("status");
    if (status < LocationState::Locked || status > LocationState::CompletedAllStars)
    {
        return false;
    }
    level.status = status;
    level.played = entry->GetValueBool("played");
    return true;
}

// Covers the whole array, not just the listed levels, so nothing of an earlier location stays in
// the record. A listed level that the file lacks becomes Locked here, even in the first row;
// OpenPlayableRows runs afterwards and opens it if its row is open.
void ReadFile(LocationState& state, const LocationInfo& info, const Containers::DataDictionary& dictionary)
{
    const int count = LocationInfoUtils::GetLevelCount(info);
    state.visited = dictionary.ContainsKey("Visited") && dictionary.GetValueBool("Visited");
    state.finished = dictionary.ContainsKey("Finished") && dictionary.GetValueBool("Finished");
    const Containers::DataDictionary* const levelData = dictionary.GetValueDictionary("LevelData");
    for (int i = 0; i < LocationInfo::MaxLevels; ++i)
    {
        LocationState::Level& level = state.levels[i];
        // The count is tested first, because slots past it have no listed name to look up.
        if (i < count && ReadStoredLevel(levelData, info.levels[i], level))
        {
            continue;
        }
        level.status = i < count ? LocationState::Locked : LocationState::NoLevel;
        level.played = false;
    }
}

// With six levels, 0 to 3 become Playable, 4 and 5 Locked, and the remaining slots NoLevel.
void SetFresh(LocationState& state, const LocationInfo& info)
{
    const int count = LocationInfoUtils::GetLevelCount(info);
    for (int i = 0; i < LocationInfo::MaxLevels; ++i)
    {
        LocationState::Level& level = state.levels[i];
        if (i >= count)
        {
            level.status = LocationState::NoLevel;
        }
        else
        {
            level.status = i < RowLength ? LocationState::Playable : LocationState::Locked;
        }
        level.played = false;
    }
}

// A row with one playable level is playable throughout, so a file cannot strand a level behind a lock.
void OpenPlayableRows(LocationState& state, const LocationInfo& info)
{
    // Done before the loop, which then finds the first row open and raises levels 1 to 3 as well.
    if (state.levels[0].status < LocationState::Playable)
    {
        state.levels[0].status = LocationState::Playable;
    }
    const int count = LocationInfoUtils::GetLevelCount(info);
    for (int first = 0; first <= count && first < LocationInfo::MaxLevels; first += RowLength)
    {
        // The row is scanned completely before a level is raised, since the open one may be the
        // last. Locked, Locked, Completed, Locked turns into Playable, Playable, Completed,
        // Playable; a row without an open level stays as it is.
        bool open = false;
        for (int i = first; i < first + RowLength; ++i)
        {
            open = open || state.levels[i].status >= LocationState::Playable;
        }
        for (int i = first; open && i < first + RowLength; ++i)
        {
            if (state.levels[i].status < LocationState::Playable)
            {
                state.levels[i].status = LocationState::Playable;
            }
        }
    }
}

} // namespace

void LocationStateUtils::MarkLevelAsDone(LocationState& state, const GoalState& goal, int level,
                                         const LocationInfo& info)
{
    const int count = LocationInfoUtils::GetLevelCount(info);
    if (level < 0 || level >= count)
    {
        return;
    }
    const int stars = StarsOf(goal);
    LocationState::Level& done = state.levels[level];
    // The status only rises: a level stored with two stars keeps them when it is done again with
    // one.
    if (done.status < LocationState::Completed + stars)
    {
        done.status = LocationState::Completed + stars;
    }
    // First level of the row: level 6 gives 6 - 2 = 4. With eight levels the row 4 to 7 is the
    // last one and there is nothing to open; with nine, the row starting at 8 follows.
    const int row = level - level % RowLength;
    if (row + RowLength >= count)
    {
        return;
    }
    // The level's own status was raised above, so it counts here: with two others of the row done,
    // this one is the third and opens the next row.
    int completed = 0;
    for (int i = row; i < row + RowLength; ++i)
    {
        completed += IsCompleted(state.levels[i]) ? 1 : 0;
    }
    if (completed < RowLength - 1)
    {
        return;
    }
    for (int i = row + RowLength; i < row + 2 * RowLength; ++i)
    {
        // Only Locked is changed, so better results survive, and NoLevel slots of a row that is
        // not full stay empty.
        if (state.levels[i].status == LocationState::Locked)
        {
            state.levels[i].status = LocationState::Playable;
        }
    }
}

int LocationStateUtils::GetCompletedLevelsCount(const LocationInfo& info, const LocationState& state)
{
    int completed = 0;
    for (int i = 0; i < LocationInfoUtils::GetLevelCount(info); ++i)
    {
        completed += IsCompleted(state.levels[i]) ? 1 : 0;
    }
    return completed;
}

int LocationStateUtils::GetStarCount(const LocationInfo& info, const LocationState& state)
{
    int stars = 0;
    for (int i = 0; i < LocationInfoUtils::GetLevelCount(info); ++i)
    {
        // A level that is not completed adds 0, so no separate status test is needed.
        stars += GetLevelStarCount(state, i);
    }
    return stars;
}

int LocationStateUtils::GetLevelStarCount(const LocationState& state, int level)
{
    if (!IsLevelIndex(level))
    {
        return 0;
    }
    // Playable lies below Completed and gives a negative difference, which counts as no stars;
    // Completed + 2 gives 2.
    const int stars = state.levels[level].status - LocationState::Completed;
    return stars < 0 ? 0 : (stars > MaxStars ? MaxStars : stars);
}

bool LocationStateUtils::IsLevelPlayed(const LocationState& state, int level)
{
    return IsLevelIndex(level) && state.levels[level].played;
}

void LocationStateUtils::SetLevelPlayed(LocationState& state, int level)
{
    if (IsLevelIndex(level))
    {
        state.levels[level].played = true;
    }
}

// Has to be asked before MarkLevelAsDone, which stores the result and makes this false. A first
// completion without stars counts as an improvement, since Completed is above Playable.
bool LocationStateUtils::WasLevelImproved(const LocationState& state, const GoalState& goal, int level)
{
    return IsLevelIndex(level) && StarsOf(goal) + LocationState::Completed > state.levels[level].status;
}

bool LocationStateUtils::CanPlayNextLevel(const LocationInfo& info, const LocationState& state)
{
    const int next = state.currentLevel + 1;
    // A current level of -1 is accepted and asks about level 0; anything lower would index before
    // the array.
    if (state.currentLevel < -1 || next >= LocationInfoUtils::GetLevelCount(info))
    {
        return false;
    }
    return state.levels[next].status >= LocationState::Playable;
}

bool LocationStateUtils::Save(const LocationState& state, const LocationInfo& info, int profile)
{
    const lang::ScopedLock held(DataFileLock::Get());
    lang::String path;
    if (!StateFilePath(info, profile, path))
    {
        return false;
    }
    Containers::DataDictionary dictionary;
    dictionary.AddValueBool("Visited", state.visited);
    dictionary.AddValueBool("Finished", state.finished);
    std::unique_ptr<Containers::DataDictionary> levelData(new Containers::DataDictionary());
    for (int i = 0; i < LocationInfoUtils::GetLevelCount(info); ++i)
    {
        std::unique_ptr<Containers::DataDictionary> level(new Containers::DataDictionary());
        level->AddValueInteger("status", state.levels[i].status);
        level->AddValueBool("played", state.levels[i].played);
        // The level name is the key that ReadStoredLevel looks up, so a renamed level loses its
        // stored progress. Release hands each entry over to the dictionary.
        levelData->AddValueDictionary(info.levels[i], level.release());
    }
    dictionary.AddValueDictionary("LevelData", levelData.release());
    return SerializationUtils::SaveDictionary(dictionary, path);
}

void LocationStateUtils::Load(LocationState& state, const LocationInfo& info, int profile)
{
    const lang::ScopedLock held(DataFileLock::Get());
    lang::String path;
    // Null both when the location gives no file name and when the file cannot be read; either way
    // the levels start fresh.
    const std::unique_ptr<Containers::DataDictionary> dictionary(
        StateFilePath(info, profile, path)
            ? SerializationUtils::LoadDictionary(path, false, SerializationUtils::MaxLocationFileBytes)
            : nullptr);
    if (dictionary)
    {
        ReadFile(state, info, *dictionary);
    }
    else
    {
        SetFresh(state, info);
    }
    // Needed after a successful read too: if level 1 is completed and level 2 is new in the list,
    // ReadFile has locked level 2 and this opens it.
    OpenPlayableRows(state, info);
}

} // namespace zq
