#pragma once

#include "play/resources/GameResources.h"

namespace zq
{

// The level overlays of the game resources.
class GameResourcesUtils
{
public:
    // Only the first location's first four levels have overlays: one each, two for the fourth. Other
    // levels keep the count.
    static void LoadOverlays(GameResources& resources, int location, int level);
    // No overlays, their textures released.
    static void UnloadOverlays(GameResources& resources);
};

} // namespace zq
