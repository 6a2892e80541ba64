#include "play/resources/GameResources.h"

#include "GameParams.h"
#include "lang/Throwable.h"
#include "world/progress/SerializationUtils.h"

namespace zq
{

GameResources::GameResources()
    : currentBackgroundIndex(-1), previousBackgroundIndex(-1), renderTextureSize(0),
      renderFrameBufferSlot(-1), overlayCount(0), scratch(nullptr)
{
}

void GameResources::Load(SequentialAllocator& allocator)
{
    scratch = &allocator;
    try
    {
        itemsPage.Load(SerializationUtils::AllocPathFromBundleAssets(true, "Game/GameItems"), allocator);
        secondItemsPage.Load(SerializationUtils::AllocPathFromBundleAssets(true, "Game/GameItems2"),
                             allocator);
        foregroundsPage.Load(SerializationUtils::AllocPathFromBundleAssets(
                                 true, "Game/LocationBackgrounds/LocationForegrounds"),
                             allocator);
        uiElementsPage.Load(SerializationUtils::AllocPathFromBundleAssets(false, "UIElements"), allocator);
    }
    catch (const lang::Throwable&)
    {
        Unload();
        throw;
    }
    renderTextureSize = GameParams::NativeScreenWidth >= 1024 ? 1024 : 512;
    renderTexture.CreateBlank(renderTextureSize, renderTextureSize, TextureFormat::RGBA8888, false);
}

void GameResources::Unload()
{
    renderTexture.Unload();
    uiElementsPage.Unload();
    foregroundsPage.Unload();
    secondItemsPage.Unload();
    itemsPage.Unload();
}

void GameResources::LoadSound() {}

void GameResources::UnloadSound() {}

} // namespace zq
