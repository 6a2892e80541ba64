/*
 * Tears down the old world, fills a fresh one from a layout and then adds the physics, in that
 * order. CreateNew does the whole sequence and stops before any physics is created when the layout
 * is refused; CreateNewSandbox runs it with an empty layout and adds the room's bound by hand. The
 * level names come from the location's list alone, without touching the world.
 */
#include "world/GameStateUtils.h"

#include "lang/Format.h"
#include "world/GamePhysicsUtils.h"
#include "world/LevelLayoutUtils.h"
#include "world/items/WorldStateUtils.h"
#include "world/items/bodies/PhysicsObjectUtils.h"

#include <cstring>
#include <new>

namespace zq
{

namespace
{

// The world alone is hundreds of kilobytes: a default one is built where it lives, never as a
// temporary on the stack.
template <typename T> void ResetInPlace(T& value)
{
    // The constructor must not throw: the old object is already gone when the new one is built.
    value.~T();
    new (&value) T();
}

} // namespace

bool GameStateUtils::CreateNew(GameState& state, ActionQueue& queue, const LevelLayout& layout,
                               PhysicsMode::Enum mode)
{
    state.simulationTime = 0.0f;
    // The physics world is reached through a pointer in state.world, so it must be destroyed
    // before the reset discards that pointer.
    GamePhysicsUtils::DestroyWorld(state.world);
    ResetInPlace(state.world);
    ResetInPlace(state.visualState);
    ResetInPlace(state.tutorialState);
    if (!LevelLayoutUtils::Apply(state, layout))
    {
        return false;
    }
    GamePhysicsUtils::CreateWorld(state, queue, mode);
    GamePhysicsUtils::CreateDynamicPhysics(state.world, mode);
    GamePhysicsUtils::CreateAttachments(state.world);
    return true;
}

void GameStateUtils::CreateNewSandbox(GameState& state, ActionQueue& queue)
{
    // An empty layout always applies.
    CreateNew(state, queue, LevelLayout());
    GameItem* bound =
        WorldStateUtils::AddNewItem(state.world, ItemType::WorldBound, Vec2{0.0f, 0.0f}, 0.0f, false);
    if (bound != nullptr)
    {
        // CreateNew has already made the physics of the layout's items, so this later item needs
        // its own call.
        PhysicsObjectUtils::CreatePhysics(state.world.physicsObjects.objects[bound->physicsObjectIndex],
                                          *state.world.physicsWorld, state.world.handleManager,
                                          PhysicsMode::SetUp);
    }
}

lang::String GameStateUtils::CurrentLevelID(const GameState& state)
{
    return LevelID(state.location, state.levelInfo.levelIndex);
}

lang::String GameStateUtils::LevelID(const LocationInfo& location, int level)
{
    if (location.index < -1 || level < 0 || level >= location.levelCount || level >= LocationInfo::MaxLevels)
    {
        return lang::String();
    }
    // A name read from a file may fill its field without a terminator.
    char name[LocationInfo::LevelNameBytes + 1] = {};
    std::memcpy(name, location.levels[level], LocationInfo::LevelNameBytes);
    const lang::String fileName(name);
    if (location.index == -1)
    {
        return fileName;
    }
    // Location 2, level 11 and "park" give "0211park".
    return lang::Format("{0:00}{1:00}{2}", location.index, level, fileName).format();
}

} // namespace zq
