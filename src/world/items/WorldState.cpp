#include "world/items/WorldState.h"

namespace zq
{

WorldState::WorldState() : physicsWorld(nullptr), contactListener(nullptr) {}

} // namespace zq
