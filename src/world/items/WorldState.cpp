#include "world/items/WorldState.h"

#include "GameParams.h"

namespace zq
{

WorldState::WorldState()
    : camera(GameParams::NativeScreenWidth), physicsWorld(nullptr), contactListener(nullptr)
{
}

} // namespace zq
