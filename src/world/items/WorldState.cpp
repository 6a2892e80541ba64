/*
 * Starts a world with a native-width camera and no physics.
 */
#include "world/items/WorldState.h"

#include "shell/GameParams.h"

namespace zq
{

WorldState::WorldState()
    : camera(GameParams::NativeScreenWidth), physicsWorld(nullptr), contactListener(nullptr)
{
}

} // namespace zq
