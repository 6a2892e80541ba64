/*
 * Sets how many overlay textures count as present for a level, and on unloading zeroes that count
 * before releasing the textures in the overlay array one by one.
 */
#include "play/resources/GameResourcesUtils.h"

namespace zq
{

void GameResourcesUtils::LoadOverlays(GameResources& resources, int location, int level)
{
    if (location != 0)
    {
        return;
    }
    if (level >= 0 && level <= 2)
    {
        resources.overlayCount = 1;
    }
    else if (level == 3)
    {
        resources.overlayCount = 2;
    }
}

void GameResourcesUtils::UnloadOverlays(GameResources& resources)
{
    resources.overlayCount = 0;
    for (Texture& texture : resources.overlayTextures)
    {
        texture.Unload();
    }
}

} // namespace zq
