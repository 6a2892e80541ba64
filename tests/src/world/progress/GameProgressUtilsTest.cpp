/*
 * Checks how a player's progress record gains chapters, level collections and items, and which of
 * those gains reach the disk. Stars credited to a chapter feed a total, and crossing a threshold
 * in that total opens a chapter; rewards and finished chapters set flags in the item table
 * instead. Some tests work on a record in memory alone, while those on the saved-data fixture can
 * also read the profile file back and compare it. The profile number given to an unlock call must
 * then match the one the loading helper uses, which is 2.
 */
#include "world/progress/GameProgressUtils.h"

#include "SavedDataFixture.h"
#include "world/items/ItemType.h"
#include "world/progress/GameProgress.h"
#include "world/progress/SerializationUtils.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <set>
#include <vector>

namespace
{

using zq::GameProgress;
using zq::GameProgressUtils;
using zq::ItemType;

// Scans the whole table up to MaxItemTypes and not just to ItemType::Count, so a flag set outside
// the known types shows up in a comparison too.
std::set<int> unlockedItems(const GameProgress& progress)
{
    std::set<int> types;
    for (int type = 0; type < GameProgress::MaxItemTypes; ++type)
    {
        if (progress.items[type].unlocked)
        {
            types.insert(type);
        }
    }
    return types;
}

TEST(GameProgressUtils, ChaptersOpenAtTheirStarThresholds)
{
    EXPECT_EQ(0, zq::StarsToUnlockLocation[0]);
    EXPECT_EQ(30, zq::StarsToUnlockLocation[1]);
    EXPECT_EQ(75, zq::StarsToUnlockLocation[2]);
    EXPECT_EQ(135, zq::StarsToUnlockLocation[3]);

    GameProgress progress;
    // A new record has no stars, but the first threshold is 0, so this check opens chapter 0 and
    // returns true. The repeated call below finds nothing new and returns false.
    EXPECT_TRUE(GameProgressUtils::CheckForNewLocationUnlocks(progress));
    EXPECT_EQ(1, GameProgressUtils::GetUnlockedLocationCount(progress));
    EXPECT_TRUE(progress.sharedLevels.unlocked);
    EXPECT_TRUE(progress.featuredLevelsUnlocked);
    EXPECT_FALSE(progress.ownLevels.unlocked);
    EXPECT_FALSE(GameProgressUtils::CheckForNewLocationUnlocks(progress));

    // The steps add up to 29, 30, 74, 75, 134, 135 and 235 stars. The call returns true just for
    // the steps that reach 30, 75 and 135. The total decides, not the chapter credited: the star
    // that opens the fourth chapter goes to index 3 itself.
    const struct
    {
        int stars;
        int chapter;
        bool opened;
        int unlocked;
    } steps[] = {{29, 0, false, 1}, {1, 0, true, 2}, {44, 1, false, 2}, {1, 1, true, 3},
                 {59, 2, false, 3}, {1, 3, true, 4}, {100, 3, false, 4}};
    for (const auto& step : steps)
    {
        EXPECT_EQ(step.opened, GameProgressUtils::AddEarnedStars(progress, step.stars, step.chapter))
            << step.stars;
        EXPECT_EQ(step.unlocked, GameProgressUtils::GetUnlockedLocationCount(progress)) << step.stars;
    }
    EXPECT_EQ(235, GameProgressUtils::GetCollectedStarCount(progress));
}

TEST(GameProgressUtils, FinishedFirstChapterOpensTheOwnLevels)
{
    GameProgress progress;
    // A completed first chapter is enough without a single star; the untouched record in the test
    // above kept its own levels closed.
    progress.locations[0].completed = 1;
    GameProgressUtils::CheckForNewLocationUnlocks(progress);
    EXPECT_TRUE(progress.ownLevels.unlocked);
}

TEST(GameProgressUtils, StarCountsFromAHostileFileSaturate)
{
    GameProgress progress;
    progress.locations[0].stars = INT_MAX;
    progress.locations[1].stars = INT_MAX;
    // Adding the two counts as plain ints would overflow, so the sum has to stop at INT_MAX.
    EXPECT_EQ(INT_MAX, GameProgressUtils::GetCollectedStarCount(progress));
    GameProgressUtils::AddEarnedStars(progress, 5, 0);
    EXPECT_EQ(INT_MAX, progress.locations[0].stars);
    // AddEarnedStars runs the unlock check itself: nothing here calls CheckForNewLocationUnlocks,
    // yet all four chapters are open.
    EXPECT_EQ(4, GameProgressUtils::GetUnlockedLocationCount(progress));

    // An index one past the end or below zero must change nothing, which the byte comparison shows
    // for all fields at once.
    const GameProgress before = progress;
    GameProgressUtils::AddEarnedStars(progress, 5, GameProgress::MaxLocations);
    GameProgressUtils::AddEarnedStars(progress, 5, -3);
    EXPECT_EQ(0, std::memcmp(&before, &progress, sizeof progress));
}

TEST(GameProgressUtils, RewardsUnlockTheirItemTypes)
{
    GameProgress progress;
    EXPECT_FALSE(GameProgressUtils::ApplyRewards(progress, 0));
    EXPECT_FALSE(GameProgressUtils::ApplyRewards(progress, 22));
    EXPECT_FALSE(GameProgressUtils::ApplyRewards(progress, -1));
    EXPECT_TRUE(unlockedItems(progress).empty());

    EXPECT_TRUE(GameProgressUtils::ApplyRewards(progress, 6));
    EXPECT_EQ((std::set<int>{ItemType::Hook, ItemType::Rope, ItemType::Bucket}), unlockedItems(progress));
    // The result tells whether something was newly unlocked, so the same reward gives false the
    // second time.
    EXPECT_FALSE(GameProgressUtils::ApplyRewards(progress, 6));
    EXPECT_TRUE(GameProgressUtils::ApplyRewards(progress, 21));
    EXPECT_TRUE(progress.items[ItemType::Helicopter].unlocked);
}

class GameProgressUnlocks : public test::SavedDataFixture
{
protected:
    GameProgress saved()
    {
        // A fatal ASSERT can't be used in a function that returns a value, so after a failed load
        // the test goes on with this record.
        GameProgress progress;
        EXPECT_TRUE(zq::SerializationUtils::Load(progress, "GameProgress.bin", 2));
        return progress;
    }
};

TEST_F(GameProgressUnlocks, FinishedChapterUnlocksTheItemsItListsAndSavesTheProfile)
{
    const struct
    {
        int chapter;
        std::set<int> items;
        int bonus;
    } chapters[] = {
        {0,
         {ItemType::Shelf, ItemType::TennisBall, ItemType::SoccerBall, ItemType::Balloon, ItemType::Scissors,
          ItemType::Bucket, ItemType::MediumBox, ItemType::SmallBox, ItemType::GoalStar,
          ItemType::LaundryBasket},
         ItemType::Book},
        {1,
         {ItemType::BowlingBall, ItemType::Hook, ItemType::Rope, ItemType::BilliardsBall, ItemType::Pipe,
          ItemType::Pipe90, ItemType::Skateboard, ItemType::Seesaw, ItemType::Spring, ItemType::Dart,
          ItemType::Slingshot},
         ItemType::BoxingGlove},
        {2,
         {ItemType::Doll, ItemType::Magnet, ItemType::Pinball, ItemType::PaperPlane, ItemType::HangingLamp,
          ItemType::Bumper, ItemType::Truck, ItemType::RadioController, ItemType::Trapdoor,
          ItemType::TrapdoorLever},
         ItemType::PiggyBank},
        {3, {ItemType::BouncyBall, ItemType::ZipLine}, ItemType::Helicopter},
    };
    for (const auto& c : chapters)
    {
        for (const bool allStars : {false, true})
        {
            GameProgress progress;
            // The fresh record in each pass keeps items of earlier chapters out of the comparison.
            ASSERT_TRUE(GameProgressUtils::UnlockItems(progress, 2, c.chapter, allStars));
            std::set<int> expected = c.items;
            if (allStars)
            {
                expected.insert(c.bonus);
            }
            EXPECT_EQ(expected, unlockedItems(progress)) << c.chapter;
            EXPECT_EQ(expected, unlockedItems(saved())) << c.chapter;
        }
        // What the completion screens list: the same items once each, and the bonus alone.
        const std::vector<ItemType::Enum> listed = GameProgressUtils::GetChapterItems(c.chapter, false);
        EXPECT_EQ(c.items, std::set<int>(listed.begin(), listed.end())) << c.chapter;
        // The set above would hide an item listed twice; comparing the sizes reveals it.
        EXPECT_EQ(c.items.size(), listed.size()) << c.chapter;
        EXPECT_EQ(std::vector<ItemType::Enum>{static_cast<ItemType::Enum>(c.bonus)},
                  GameProgressUtils::GetChapterItems(c.chapter, true))
            << c.chapter;
    }
    GameProgress progress;
    // Chapter 4 is past the last one and unlocks nothing, but the call still returns true, because
    // the result reports the save and not whether items were opened.
    EXPECT_TRUE(GameProgressUtils::UnlockItems(progress, 2, 4, true));
    EXPECT_TRUE(unlockedItems(progress).empty());
    for (const int outside : {-1, 4})
    {
        EXPECT_TRUE(GameProgressUtils::GetChapterItems(outside, false).empty()) << outside;
        EXPECT_TRUE(GameProgressUtils::GetChapterItems(outside, true).empty()) << outside;
    }
}

TEST_F(GameProgressUnlocks, AllItemsAreTheFortyThreeTypes)
{
    GameProgress progress;
    ASSERT_TRUE(GameProgressUtils::UnlockAllItems(progress, 2));
    std::set<int> all;
    for (int type = 0; type < ItemType::Count; ++type)
    {
        all.insert(type);
    }
    EXPECT_EQ(all, unlockedItems(progress));
    EXPECT_EQ(all, unlockedItems(saved()));
    // Slot 60 lies in the table but outside the item types, so locking all items must leave it as
    // it is.
    progress.items[60].unlocked = 1;
    GameProgressUtils::LockAllItems(progress);
    EXPECT_EQ(std::set<int>{60}, unlockedItems(progress));
}

TEST_F(GameProgressUnlocks, FailedSaveIsReported)
{
    GameProgress progress;
    EXPECT_FALSE(GameProgressUtils::UnlockItems(progress, 9, 0, false));
    // The unlock stays in memory when the save fails; it is not rolled back.
    EXPECT_TRUE(progress.items[ItemType::Shelf].unlocked);
    EXPECT_FALSE(GameProgressUtils::UnlockAllItems(progress, 9));
}

TEST_F(GameProgressUnlocks, UnlockAllLevelsOpensEveryChapterAndCollection)
{
    GameProgress progress;
    // Without the host's assets the chapters have no titles to name their state files by.
    EXPECT_FALSE(GameProgressUtils::UnlockAllLevels(progress, 0));
    EXPECT_EQ(4, GameProgressUtils::GetUnlockedLocationCount(progress));
    EXPECT_TRUE(progress.ownLevels.unlocked);
    EXPECT_TRUE(progress.sharedLevels.unlocked);
    EXPECT_TRUE(progress.featuredLevelsUnlocked);
    // On this failing path the progress record itself is not written either, so the open chapters
    // exist in memory alone.
    EXPECT_FALSE(exists("State/Profile0/GameProgress.bin"));
}

} // namespace
