/*
 * Applies the unlock rules to a profile's progress record: star totals open chapters, while
 * finished chapters and rewards open item types. AddEarnedStars leads into
 * CheckForNewLocationUnlocks, which compares the total over the chapters with
 * StarsToUnlockLocation. UnlockItems and UnlockAllItems also write the record to the progress
 * file; UnlockAllLevels writes the chapters' level states instead, and the other functions change
 * memory at most, so their callers have to save. Chapters are never locked again here; only
 * LockAllItems takes unlocks back.
 */
#include "world/progress/GameProgressUtils.h"

#include "world/items/ItemType.h"
#include "world/levels/LocationInfo.h"
#include "world/levels/LocationState.h"
#include "world/progress/AppConfig.h"
#include "world/progress/GameProgress.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/LocationStateUtils.h"
#include "world/progress/Rewards.h"
#include "world/progress/SerializationUtils.h"

#include <climits>
#include <cstdint>

namespace zq
{

namespace
{

typedef ItemType T;

const int ChapterCount = LocationInfoUtils::ChapterCount;

// The item types that finishing a chapter makes available, and the bonus for earning all its stars.
struct ChapterItems
{
    int count;
    // Sized for the longest list, the second chapter's 11 types; entries past count are zero
    // filler and not part of the list.
    ItemType::Enum items[11];
    ItemType::Enum bonus;
};

// Indexed by chapter. Each count is written by hand and must equal the length of its list, since
// UnlockItems and GetChapterItems read exactly that many entries.
const ChapterItems chapterItems[ChapterCount] = {
    {10,
     {T::Shelf, T::TennisBall, T::SoccerBall, T::Balloon, T::Scissors, T::Bucket, T::MediumBox, T::SmallBox,
      T::GoalStar, T::LaundryBasket},
     T::Book},
    {11,
     {T::BowlingBall, T::Hook, T::Rope, T::BilliardsBall, T::Pipe, T::Pipe90, T::Skateboard, T::Seesaw,
      T::Spring, T::Dart, T::Slingshot},
     T::BoxingGlove},
    {10,
     {T::Doll, T::Magnet, T::Pinball, T::PaperPlane, T::HangingLamp, T::Bumper, T::Truck, T::RadioController,
      T::Trapdoor, T::TrapdoorLever},
     T::PiggyBank},
    {2, {T::BouncyBall, T::ZipLine}, T::Helicopter},
};

// Star counts come from files, so sums saturate instead of overflowing.
int32_t ClampToInt(int64_t value)
{
    return static_cast<int32_t>(value > INT_MAX ? INT_MAX : (value < INT_MIN ? INT_MIN : value));
}

void SetItemsUnlocked(GameProgress& progress, bool unlocked)
{
    for (int type = 0; type < ItemType::Count; ++type)
    {
        progress.items[type].unlocked = unlocked ? 1 : 0;
    }
}

bool SaveProgress(const GameProgress& progress, int profile)
{
    return SerializationUtils::Save(progress, AppConfig::GameProgressFile, profile);
}

// Every listed level at least playable, saved back; true when the save succeeded.
bool OpenChapterLevels(int chapter, int profile)
{
    LocationInfo info;
    LocationInfoUtils::Load(info, chapter);
    LocationState state;
    LocationStateUtils::Load(state, info, profile);
    for (int i = 0; i < LocationInfoUtils::GetLevelCount(info); ++i)
    {
        // Only ever raises a status, so a level that has got beyond Playable keeps its state. This
        // relies on the order of the status values.
        if (state.levels[i].status < LocationState::Playable)
        {
            state.levels[i].status = LocationState::Playable;
        }
    }
    return LocationStateUtils::Save(state, info, profile);
}

} // namespace

// Compared with the total over the chapters, not with one chapter's stars: a total of 80 opens
// chapters 0 to 2, and chapter 3 waits for 135.
const int32_t StarsToUnlockLocation[4] = {0, 30, 75, 135};

int GameProgressUtils::GetCollectedStarCount(const GameProgress& progress)
{
    int64_t stars = 0;
    for (int chapter = 0; chapter < ChapterCount; ++chapter)
    {
        stars += progress.locations[chapter].stars;
    }
    return ClampToInt(stars);
}

bool GameProgressUtils::AddEarnedStars(GameProgress& progress, int stars, int chapter)
{
    // Any of the MaxLocations records can take stars, but only the first ChapterCount of them
    // enter the total. An index outside the array changes no count, and the unlock check still
    // runs.
    if (chapter >= 0 && chapter < GameProgress::MaxLocations)
    {
        int32_t& earned = progress.locations[chapter].stars;
        // Widened before adding: 2147483647 plus 5 stays at 2147483647 instead of overflowing.
        earned = ClampToInt(static_cast<int64_t>(earned) + stars);
    }
    return CheckForNewLocationUnlocks(progress);
}

bool GameProgressUtils::CheckForNewLocationUnlocks(GameProgress& progress)
{
    const int stars = GetCollectedStarCount(progress);
    int opened = 0;
    for (int chapter = 0; chapter < ChapterCount; ++chapter)
    {
        GameProgress::LocationRecord& location = progress.locations[chapter];
        // Chapters already open are skipped, so the result reports new ones only. Chapter 0 needs
        // 0 stars and therefore opens on a new record's first check.
        if (!location.unlocked && stars >= StarsToUnlockLocation[chapter])
        {
            location.unlocked = 1;
            ++opened;
        }
        // The player's own levels depend on completing the first chapter, not on stars.
        if (chapter == 0 && location.completed)
        {
            progress.ownLevels.unlocked = 1;
        }
    }
    // Opened unconditionally and left out of the result.
    progress.featuredLevelsUnlocked = 1;
    progress.sharedLevels.unlocked = 1;
    return opened > 0;
}

int GameProgressUtils::GetUnlockedLocationCount(const GameProgress& progress)
{
    int unlocked = 0;
    for (int chapter = 0; chapter < ChapterCount; ++chapter)
    {
        unlocked += progress.locations[chapter].unlocked ? 1 : 0;
    }
    return unlocked;
}

bool GameProgressUtils::UnlockItems(GameProgress& progress, int profile, int chapter, bool allStars)
{
    if (chapter >= 0 && chapter < ChapterCount)
    {
        const ChapterItems& unlocks = chapterItems[chapter];
        for (int i = 0; i < unlocks.count; ++i)
        {
            progress.items[unlocks.items[i]].unlocked = 1;
        }
        if (allStars)
        {
            progress.items[unlocks.bonus].unlocked = 1;
        }
    }
    // Saves even when the chapter is out of range, so true means written, not that something was
    // unlocked.
    return SaveProgress(progress, profile);
}

std::vector<ItemType::Enum> GameProgressUtils::GetChapterItems(int chapter, bool bonus)
{
    if (chapter < 0 || chapter >= ChapterCount)
    {
        return {};
    }
    const ChapterItems& unlocks = chapterItems[chapter];
    if (bonus)
    {
        return {unlocks.bonus};
    }
    return std::vector<ItemType::Enum>(unlocks.items, unlocks.items + unlocks.count);
}

bool GameProgressUtils::ApplyRewards(GameProgress& progress, int rewardId)
{
    // Id 0 means no reward and is not looked up.
    const RewardInfo* const reward = rewardId == 0 ? nullptr : Rewards::Get(rewardId);
    if (!reward)
    {
        return false;
    }
    bool unlocked = false;
    for (int i = 0; i < reward->itemCount; ++i)
    {
        GameProgress::ItemRecord& item = progress.items[reward->items[i]];
        // The old flag has to be read before it is set below; once one locked type is found, the
        // result stays true.
        unlocked = unlocked || !item.unlocked;
        item.unlocked = 1;
    }
    return unlocked;
}

void GameProgressUtils::LockAllItems(GameProgress& progress)
{
    SetItemsUnlocked(progress, false);
}

bool GameProgressUtils::UnlockAllItems(GameProgress& progress, int profile)
{
    SetItemsUnlocked(progress, true);
    return SaveProgress(progress, profile);
}

bool GameProgressUtils::UnlockAllLevels(GameProgress& progress, int profile)
{
    bool saved = true;
    for (int chapter = 0; chapter < ChapterCount; ++chapter)
    {
        progress.locations[chapter].unlocked = 1;
        // The call stands before saved, so that one failed save does not short-circuit the
        // remaining chapters.
        saved = OpenChapterLevels(chapter, profile) && saved;
    }
    progress.ownLevels.unlocked = 1;
    progress.sharedLevels.unlocked = 1;
    progress.featuredLevelsUnlocked = 1;
    return saved;
}

} // namespace zq
