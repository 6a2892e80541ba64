/*
 * Checks how GameStateUtils names the current level and how it sets up a game state, both for an
 * empty sandbox and for a layout it refuses. The naming tests fill in only the location and level
 * index and need no physics. The creation tests need the item templates first, and they put marker
 * values in the state beforehand to see which fields a new world resets and which it keeps.
 */
#include "src/world/items/PhysicsTestWorld.h"

#include "world/GamePhysicsUtils.h"
#include "world/GameStateUtils.h"
#include "world/WorldContactListenerSetUp.h"
#include "world/levels/LevelLayout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace zq
{
namespace
{

struct LevelIdCase
{
    int location;
    int levelCount;
    int level;
    const char* fileName;
    const char* id;
};

class CurrentLevelId : public testing::TestWithParam<LevelIdCase>
{
};

TEST_P(CurrentLevelId, NamesTheLevelOfTheLocationList)
{
    const LevelIdCase& c = GetParam();
    const std::unique_ptr<GameState> state = std::make_unique<GameState>();
    state->location.index = c.location;
    state->location.levelCount = c.levelCount;
    for (int i = 0; i < c.levelCount; ++i)
    {
        // All levels share one name, so the level index can affect only the digits of the id and
        // the range check.
        std::strcpy(state->location.levels[i], c.fileName);
    }
    state->levelInfo.levelIndex = c.level;

    EXPECT_STREQ(GameStateUtils::CurrentLevelID(*state).c_str(), c.id);
}

// Location 1 and level 5 become two digits each before the name: 01, 05, level06. Location -1
// gives the bare name and -2 gives nothing, as does a level index of -1 or one equal to the level
// count.
INSTANTIATE_TEST_SUITE_P(GameStateUtils, CurrentLevelId,
                         testing::Values(LevelIdCase{0, 1, 0, "a", "0000a"},
                                         LevelIdCase{1, 6, 5, "level06", "0105level06"},
                                         LevelIdCase{-1, 3, 2, "own", "own"},
                                         LevelIdCase{-2, 3, 2, "own", ""}, LevelIdCase{0, 3, 3, "a", ""},
                                         LevelIdCase{0, 3, -1, "a", ""}));

TEST(GameStateUtils, LevelNameFillingItsWholeFieldStaysInsideIt)
{
    const std::unique_ptr<GameState> state = std::make_unique<GameState>();
    state->location.index = -1;
    state->location.levelCount = 2;
    // No terminator is written, so a read that does not stop at the field's end would run on into
    // the y characters of the next level.
    std::memset(state->location.levels[0], 'x', LocationInfo::LevelNameBytes);
    std::memset(state->location.levels[1], 'y', LocationInfo::LevelNameBytes);
    state->levelInfo.levelIndex = 0;

    EXPECT_EQ(GameStateUtils::CurrentLevelID(*state), lang::String(std::string(64, 'x').c_str()));
}

TEST(GameStateUtils, SandboxHoldsOnlyTheWorldBoundInASetUpWorld)
{
    PhysicsTestWorld::InitializeTemplates();
    const std::unique_ptr<GameState> state = std::make_unique<GameState>();
    ActionQueue queue;
    // The time must be reset by the call, while the seed set below must survive it.
    state->simulationTime = 4.0f;
    state->random.SetSeed(77);

    GameStateUtils::CreateNewSandbox(*state, queue);

    ASSERT_EQ(state->world.physicsObjects.count, 1);
    EXPECT_EQ(state->world.physicsObjects.objects[0].type, ItemType::WorldBound);
    EXPECT_GT(state->world.physicsObjects.objects[0].bodyCount, 0);
    EXPECT_EQ(state->world.toolbox.slotCount, 0);
    EXPECT_NE(dynamic_cast<WorldContactListenerSetUp*>(state->world.contactListener), nullptr);
    EXPECT_EQ(state->simulationTime, 0.0f);
    EXPECT_EQ(state->random.GetSeed(), 77);
    // No fixture owns this state, so its physics world is destroyed by hand.
    GamePhysicsUtils::DestroyWorld(state->world);
}

TEST(GameStateUtils, RefusedLayoutLeavesAnEmptyWorldWithoutPhysics)
{
    PhysicsTestWorld::InitializeTemplates();
    const std::unique_ptr<GameState> state = std::make_unique<GameState>();
    ActionQueue queue;
    // Gives the state a live world first, so the refusal has something to tear down.
    GameStateUtils::CreateNewSandbox(*state, queue);
    state->progress.featuredLevelsUnlocked = 1;
    const std::unique_ptr<LevelLayout> layout = std::make_unique<LevelLayout>();
    layout->itemCount = 1;
    // The type field is valid; the refusal rests on the handle, whose type bits do not name an
    // item type.
    layout->items[0].type = ItemType::TennisBall;
    // Type bits 0: no item type.
    layout->items[0].handle = 1;

    EXPECT_FALSE(GameStateUtils::CreateNew(*state, queue, *layout));

    EXPECT_EQ(state->world.physicsObjects.count, 0);
    EXPECT_EQ(state->world.physicsWorld, nullptr);
    EXPECT_EQ(state->world.contactListener, nullptr);
    EXPECT_EQ(state->progress.featuredLevelsUnlocked, 1);
}

} // namespace
} // namespace zq
