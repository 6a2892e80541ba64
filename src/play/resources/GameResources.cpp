#include "play/resources/GameResources.h"

#include "GameParams.h"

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
    renderTextureSize = GameParams::NativeScreenWidth >= 1024 ? 1024 : 512;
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
