#pragma once

#include "lang/Debug.h"
#include "play/GameMode.h"
#include "play/GameServices.h"
#include "play/transitions/GameScreenTransitionsUtils.h"
#include "world/GameState.h"
#include "world/base/Handle.h"
#include "world/items/GameItem.h"
#include "world/items/WorldState.h"

namespace zq
{
struct GameResources;
} // namespace zq

// What the sources of the level-play controller share: the way to the application's game state and
// level assets, the look-ups of the world's items and the goals' presentation.
namespace zq::controller
{

using Segment = GameScreenTransitionsUtils::ValueAnim::Segment;

const Handle NoItem = static_cast<Handle>(-1);

template <int N>
void StartAnimation(GameScreenTransitionsUtils::ValueAnim& anim, const Segment (&segments)[N])
{
    anim.segments = segments;
    anim.index = 0;
    anim.elapsed = 0.0f;
    anim.count = N;
}

// The controller keeps no pointer to either: it asks the application on every use.
inline GameState& State()
{
    return *GameServices::Get().getGameState();
}

inline GameResources& Resources()
{
    return *GameServices::Get().getGameScreenResources();
}

inline GameItem* ItemOf(const WorldState& world, Handle handle)
{
    return static_cast<GameItem*>(world.handleManager.Get(handle));
}

// The item's physics object, or null for an item without one.
inline PhysicsObject* ObjectOf(WorldState& world, const GameItem& item)
{
    const int index = item.physicsObjectIndex;
    return index >= 0 && index < world.physicsObjects.count ? &world.physicsObjects.objects[index] : nullptr;
}

inline int ObjectIndexOf(const WorldState& world, Handle handle)
{
    const GameItem* const item = ItemOf(world, handle);
    return item != nullptr && item->physicsObjectIndex < world.physicsObjects.count ? item->physicsObjectIndex
                                                                                    : -1;
}

inline bool IsSandbox(GameMode::Enum mode)
{
    return mode == GameMode::SandboxEdit || mode == GameMode::SandboxPuzzle;
}

inline bool HasTutorial(GameMode::Enum mode)
{
    return mode == GameMode::Chapter || mode == GameMode::SandboxTest;
}

inline int ActiveProfile(const GameState& state)
{
    return state.settings.activeProfile;
}

// A save the controller cannot do anything about is left in the log; the previous file stays.
inline void ReportSave(bool saved, const char* what)
{
    if (!saved)
    {
        lang::Debug::printf("Could not save %s\n", what);
    }
}

} // namespace zq::controller
