/*
 * Checks the per-level state of a location: which levels are open, what finishing one changes, and
 * how the state survives a save and a load. Loading sets up a default state for the listed levels
 * and then applies the stored entries that are acceptable, so the tests also use it to get a fresh
 * state. A status of 0 marks a slot without a level, 1 a locked and 2 an open level, and 3 to 6 a
 * finished one with 0 to 3 stars. Levels open in rows of four.
 */
#include "world/progress/LocationStateUtils.h"

#include "Containers/DataDictionary.h"
#include "SavedDataFixture.h"
#include "lang/Format.h"
#include "world/levels/GoalState.h"
#include "world/levels/LocationInfo.h"
#include "world/levels/LocationState.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/SerializationUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using Containers::DataDictionary;
using zq::LocationInfo;
using zq::LocationState;
using zq::LocationStateUtils;

// The name and the folder differ on purpose: the state file is called after the name, Backyard,
// and not after 01_Backyard.
LocationInfo chapterOf(int levels)
{
    LocationInfo info;
    info.index = 1;
    std::strcpy(info.folder, "01_Backyard");
    std::strcpy(info.name, "Backyard");
    for (int i = 0; i < levels; ++i)
    {
        zq::LocationInfoUtils::AddLevel(info, lang::Format("level{0}", i).format());
    }
    return info;
}

zq::GoalState goalWith(int stars)
{
    zq::GoalState goal;
    goal.complete = 1;
    goal.starsCollected = stars;
    return goal;
}

// There is no bounds check, so first plus count must not exceed the size of the level array.
std::vector<int> statuses(const LocationState& state, int first, int count)
{
    std::vector<int> result;
    for (int i = first; i < first + count; ++i)
    {
        result.push_back(state.levels[i].status);
    }
    return result;
}

class LocationProgress : public test::SavedDataFixture
{
protected:
    // A fresh state of the location, as a player without a file has it.
    LocationState freshState(const LocationInfo& info)
    {
        LocationState state;
        // This gives the defaults just as long as profile 0 has no file for the location, so tests
        // call it before saving.
        LocationStateUtils::Load(state, info, 0);
        return state;
    }

    // The path is fixed to profile 0 and the name Backyard, so it must agree with chapterOf and
    // with the profile the tests load.
    void writeStateFile(DataDictionary& dictionary)
    {
        ASSERT_TRUE(zq::SerializationUtils::SaveDictionary(dictionary, "State/Profile0/Backyard.plist"));
    }

    // Entries have both keys; a test that needs one without the played flag builds it by hand.
    static DataDictionary* levelEntry(int status, bool played)
    {
        auto* const entry = new DataDictionary();
        entry->AddValueInteger("status", status);
        entry->AddValueBool("played", played);
        return entry;
    }
};

TEST_F(LocationProgress, FreshLocationOpensTheFirstRow)
{
    const LocationInfo info = chapterOf(6);
    const LocationState state = freshState(info);
    // With six levels the second row has two locked ones, and the slots after them stay 0.
    EXPECT_EQ((std::vector<int>{2, 2, 2, 2, 1, 1, 0, 0}), statuses(state, 0, 8));
    const LocationState twenty = freshState(chapterOf(20));
    EXPECT_EQ((std::vector<int>{2, 2, 2, 2, 1, 1, 1, 1}), statuses(twenty, 0, 8));
}

TEST_F(LocationProgress, CompletingLevelTwoWithOneStarOpensNothingElse)
{
    const LocationInfo info = chapterOf(20);
    LocationState state = freshState(info);
    LocationStateUtils::MarkLevelAsDone(state, goalWith(1), 2, info);
    // One star gives status 3 + 1 = 4. A single finished level doesn't open the second row.
    EXPECT_EQ((std::vector<int>{2, 2, 4, 2, 1, 1, 1, 1, 1}), statuses(state, 0, 9));
    EXPECT_EQ(1, LocationStateUtils::GetCompletedLevelsCount(info, state));
    EXPECT_EQ(1, LocationStateUtils::GetStarCount(info, state));

    LocationStateUtils::MarkLevelAsDone(state, goalWith(0), 0, info);
    // Two finished levels are still not enough; a finish without stars counts as finished, with
    // status 3.
    EXPECT_EQ((std::vector<int>{1, 1, 1, 1}), statuses(state, 4, 4));
    LocationStateUtils::MarkLevelAsDone(state, goalWith(3), 3, info);
    // The third finished level, at 1 + 0 + 3 = 4 stars in total, opens levels 4 to 7. Level 8
    // belongs to the third row and stays locked.
    EXPECT_EQ((std::vector<int>{3, 2, 4, 6, 2, 2, 2, 2, 1}), statuses(state, 0, 9));
    EXPECT_EQ(4, LocationStateUtils::GetStarCount(info, state));
}

TEST_F(LocationProgress, BetterResultIsKept)
{
    const LocationInfo info = chapterOf(8);
    LocationState state = freshState(info);
    LocationStateUtils::MarkLevelAsDone(state, goalWith(3), 1, info);
    EXPECT_FALSE(LocationStateUtils::WasLevelImproved(state, goalWith(2), 1));
    // The status is already 6, and a result of two stars would be 5, so the stored one must not be
    // lowered.
    LocationStateUtils::MarkLevelAsDone(state, goalWith(2), 1, info);
    EXPECT_EQ(6, state.levels[1].status);
    EXPECT_EQ(3, LocationStateUtils::GetLevelStarCount(state, 1));
    EXPECT_TRUE(LocationStateUtils::WasLevelImproved(state, goalWith(1), 0));
}

TEST_F(LocationProgress, OutOfRangeLevelsAndStarsStayInsideTheRecord)
{
    const LocationInfo info = chapterOf(LocationInfo::MaxLevels);
    LocationState state = freshState(info);
    const LocationState before = state;
    LocationStateUtils::MarkLevelAsDone(state, goalWith(3), LocationInfo::MaxLevels, info);
    LocationStateUtils::MarkLevelAsDone(state, goalWith(3), -1, info);
    LocationStateUtils::SetLevelPlayed(state, LocationInfo::MaxLevels);
    // Indexes 96 and -1 are ignored by the calls that write, which the comparison of the whole
    // record confirms.
    EXPECT_EQ(0, std::memcmp(&before, &state, sizeof state));
    EXPECT_EQ(0, LocationStateUtils::GetLevelStarCount(state, -1));
    EXPECT_FALSE(LocationStateUtils::IsLevelPlayed(state, LocationInfo::MaxLevels));

    // A goal claiming more stars than a level has counts as three.
    LocationStateUtils::MarkLevelAsDone(state, goalWith(1000), 95, info);
    EXPECT_EQ(6, state.levels[95].status);
    // An unfinished level has a status below 3, so subtracting 3 would give a negative count; the
    // result is 0 instead.
    EXPECT_EQ(0, LocationStateUtils::GetLevelStarCount(state, 94));
}

TEST_F(LocationProgress, NextLevelIsPlayableOnlyWhenOpenAndListed)
{
    const LocationInfo info = chapterOf(6);
    LocationState state = freshState(info);
    // Level 4 stays locked while level 5 is opened by hand, so the cases below can tell the
    // current level's status from that of the next.
    state.levels[5].status = 2;
    const struct
    {
        // The next level is current + 1: -1 leads to the open level 0, 3 to the locked level 4,
        // and 4 to the open level 5. From 5 the next isn't listed, and 95 and -7 lead outside the
        // array.
        int current;
        bool canPlay;
    } cases[] = {{-1, true}, {0, true}, {3, false}, {4, true}, {5, false}, {95, false}, {-7, false}};
    for (const auto& c : cases)
    {
        state.currentLevel = c.current;
        EXPECT_EQ(c.canPlay, LocationStateUtils::CanPlayNextLevel(info, state)) << c.current;
    }
}

TEST_F(LocationProgress, SavedStateLoadsBack)
{
    const LocationInfo info = chapterOf(10);
    LocationState saved = freshState(info);
    saved.visited = true;
    LocationStateUtils::MarkLevelAsDone(saved, goalWith(2), 0, info);
    LocationStateUtils::SetLevelPlayed(saved, 0);
    // Level 7 is still locked, so the played flag has to be stored apart from the status.
    LocationStateUtils::SetLevelPlayed(saved, 7);
    ASSERT_TRUE(LocationStateUtils::Save(saved, info, 0));
    EXPECT_TRUE(exists("State/Profile0/Backyard.plist"));

    LocationState loaded;
    LocationStateUtils::Load(loaded, info, 0);
    EXPECT_TRUE(loaded.visited);
    EXPECT_FALSE(loaded.finished);
    // Comparing all slots also covers those past the tenth level, which must come back as 0.
    EXPECT_EQ(statuses(saved, 0, LocationInfo::MaxLevels), statuses(loaded, 0, LocationInfo::MaxLevels));
    EXPECT_TRUE(LocationStateUtils::IsLevelPlayed(loaded, 0));
    EXPECT_TRUE(LocationStateUtils::IsLevelPlayed(loaded, 7));
    EXPECT_FALSE(LocationStateUtils::IsLevelPlayed(loaded, 1));
}

TEST_F(LocationProgress, StoredLevelBehindALockOpensItsRow)
{
    const LocationInfo info = chapterOf(12);
    DataDictionary dictionary;
    auto* const levels = new DataDictionary();
    levels->AddValueDictionary("level0", levelEntry(3, true));
    levels->AddValueDictionary("level4", levelEntry(1, false));
    levels->AddValueDictionary("level5", levelEntry(5, true));
    dictionary.AddValueDictionary("LevelData", levels);
    writeStateFile(dictionary);

    LocationState state;
    // The file has no visited entry, so the flag set here must be cleared by the load and not
    // carried over.
    state.visited = true;
    LocationStateUtils::Load(state, info, 0);
    EXPECT_FALSE(state.visited);
    // A row with one playable level is playable throughout.
    EXPECT_EQ((std::vector<int>{3, 2, 2, 2, 2, 5, 2, 2, 1, 1, 1, 1, 0}), statuses(state, 0, 13));
}

TEST_F(LocationProgress, HostileStoredValuesDoNotReachTheState)
{
    const LocationInfo info = chapterOf(LocationInfo::MaxLevels);
    DataDictionary dictionary;
    auto* const levels = new DataDictionary();
    // A status out of range makes the entry invalid and leaves the level at its default of 2. It
    // isn't cut to 6, unlike the star count of a goal, which is cut to three.
    levels->AddValueDictionary("level1", levelEntry(2147483647, true));
    levels->AddValueDictionary("level2", levelEntry(-5, true));
    // Without the played key the entry is dropped whole, including its valid status of 6.
    auto* const noPlayed = new DataDictionary();
    noPlayed->AddValueInteger("status", 6);
    levels->AddValueDictionary("level3", noPlayed);
    levels->AddValueDictionary("level95", levelEntry(6, true));
    // The last level is level95, so this entry matches no listed level.
    levels->AddValueDictionary("level96", levelEntry(6, true));
    dictionary.AddValueDictionary("LevelData", levels);
    writeStateFile(dictionary);

    LocationState state;
    LocationStateUtils::Load(state, info, 0);
    EXPECT_EQ((std::vector<int>{2, 2, 2, 2}), statuses(state, 0, 4));
    // Level 95 is accepted and opens the other three levels of its row. Its three stars are the
    // whole total checked next.
    EXPECT_EQ((std::vector<int>{2, 2, 2, 6}), statuses(state, 92, 4));
    EXPECT_EQ(3, LocationStateUtils::GetStarCount(info, state));
}

TEST_F(LocationProgress, UntitledDataDirectoryListKeepsItsProgressUnderItsFolder)
{
    LocationInfo info = chapterOf(4);
    info.index = -1;
    std::strcpy(info.folder, "Downloaded");
    // With an empty name the folder takes its place as the file name.
    info.name[0] = '\0';
    LocationState saved = freshState(info);
    LocationStateUtils::MarkLevelAsDone(saved, goalWith(3), 1, info);
    ASSERT_TRUE(LocationStateUtils::Save(saved, info, 0));
    EXPECT_TRUE(exists("State/Profile0/Downloaded.plist"));
    LocationState loaded;
    LocationStateUtils::Load(loaded, info, 0);
    EXPECT_EQ(3, LocationStateUtils::GetLevelStarCount(loaded, 1));
}

TEST_F(LocationProgress, LocationWhoseTitleIsNoFileNameIsNeitherSavedNorRead)
{
    LocationInfo info = chapterOf(4);
    // From State/Profile0 this title would lead two folders up to Settings.plist, which is the
    // path checked below.
    std::strcpy(info.name, "../../Settings");
    LocationState state = freshState(info);
    LocationStateUtils::MarkLevelAsDone(state, goalWith(3), 0, info);
    EXPECT_FALSE(LocationStateUtils::Save(state, info, 0));
    EXPECT_FALSE(exists("Settings.plist"));
    LocationStateUtils::Load(state, info, 0);
    // The finished level is back to open, since loading resets the state even when no file can be
    // read.
    EXPECT_EQ(2, state.levels[0].status);
}

TEST_F(LocationProgress, FailedSaveIsReportedAndKeepsTheOldFile)
{
    const LocationInfo info = chapterOf(4);
    ASSERT_TRUE(LocationStateUtils::Save(freshState(info), info, 0));
    const std::string old = content("State/Profile0/Backyard.plist");
    // A directory at the temporary file's path keeps the save from writing there, so it fails
    // before the old file is touched.
    std::filesystem::create_directory(path("State/Profile0/Backyard.plist.tmp"));
    LocationState changed = freshState(info);
    changed.finished = true;
    EXPECT_FALSE(LocationStateUtils::Save(changed, info, 0));
    EXPECT_EQ(old, content("State/Profile0/Backyard.plist"));
}

} // namespace
