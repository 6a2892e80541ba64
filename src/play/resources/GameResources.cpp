/*
 * Loads and releases what the level screen draws and hears. The sprite pages are read one after
 * another through the same scratch allocator, and the blank render target is made once they have
 * all succeeded. Sounds load separately into the process-wide clip store, which has to exist by
 * then.
 */
#include "play/resources/GameResources.h"

#include "lang/Format.h"
#include "lang/Throwable.h"
#include "play/resources/AudioSystemUtils.h"
#include "shell/GameParams.h"
#include "world/progress/SerializationUtils.h"
#include "world/records/AudioId.h"

namespace zq
{

namespace
{

const char* const OverlayFolder = "Game/UI";

} // namespace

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
        // Pages loaded before the failing one are released here, so Unload also runs over pages
        // still empty and a render texture not yet made.
        Unload();
        throw;
    }
    // A screen 1080 pixels wide gets 1024, one 960 wide gets 512.
    renderTextureSize = GameParams::NativeScreenWidth >= 1024 ? 1024 : 512;
    renderTexture.CreateBlank(renderTextureSize, renderTextureSize, TextureFormat::RGBA8888, false);
}

void GameResources::Unload()
{
    // Releases in the opposite order of Load, the render target first.
    renderTexture.Unload();
    uiElementsPage.Unload();
    foregroundsPage.Unload();
    secondItemsPage.Unload();
    itemsPage.Unload();
}

void GameResources::LoadSound()
{
    const char* const quality = AudioSystemUtils::IsHighQualityAudio() ? "_high" : "_low";
    // The ids double as indexes into the file names; starting at Theme leaves None out.
    for (int id = AudioId::Theme; id < AudioId::Count; ++id)
    {
        // Only the two long music tracks stream from their files; effects start without file access.
        const bool music = id <= AudioId::Music;
        const lang::String folder = lang::Format("{0}{1}", music ? "Music" : "Sounds", quality).format();
        AudioSystemUtils::Load(AudioFilenames[id], folder.c_str(), music);
    }
}

void GameResources::UnloadSound()
{
    for (int id = AudioId::Count - 1; id >= AudioId::Theme; --id)
    {
        // The same file name that registered the clip finds it again, so both loops must use one
        // table.
        AudioSystemUtils::Unload(AudioFilenames[id]);
    }
}

lang::String overlayPath(const char* name)
{
    // The flag picks the common assets, as for the item pages.
    return SerializationUtils::AllocPathFromBundleAssets(
        true, lang::Format("{0}/{1}", OverlayFolder, name).format());
}

} // namespace zq
