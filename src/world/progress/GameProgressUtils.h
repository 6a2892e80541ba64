#pragma once

#include "world/items/ItemType.h"

#include <cstdint>
#include <vector>

namespace zq
{

struct GameProgress;

// Stars needed in total to open chapters 0 to 3.
extern const int32_t StarsToUnlockLocation[4];

// Stars, chapter unlocks and item unlocks of a profile's progress record.
class GameProgressUtils
{
public:
    // Over the four chapters.
    static int GetCollectedStarCount(const GameProgress& progress);
    // True when a chapter opened.
    static bool AddEarnedStars(GameProgress& progress, int stars, int chapter);
    // Opens the chapters the stars pay for and the level collections; true when a chapter opened.
    static bool CheckForNewLocationUnlocks(GameProgress& progress);
    static int GetUnlockedLocationCount(const GameProgress& progress);
    // Unlocks the chapter's item types, and its bonus type with allStars, then saves the profile's
    // progress file; the result is the save's.
    static bool UnlockItems(GameProgress& progress, int profile, int chapter, bool allStars);
    // The item types that finishing the chapter unlocks, in the table's order, or its all-stars bonus
    // alone; none outside 0 to 3.
    static std::vector<ItemType::Enum> GetChapterItems(int chapter, bool bonus);
    // True when the reward unlocked an item type that was locked.
    static bool ApplyRewards(GameProgress& progress, int rewardId);
    static void LockAllItems(GameProgress& progress);
    // The result is the save's.
    static bool UnlockAllItems(GameProgress& progress, int profile);
    // Opens every chapter, level and collection; true when every chapter's level states were saved. The
    // progress record itself is not saved.
    static bool UnlockAllLevels(GameProgress& progress, int profile);
};

} // namespace zq
