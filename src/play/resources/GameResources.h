#pragma once

#include "lang/String.h"
#include "play/render/SpritePage.h"
#include "play/render/Texture.h"

#include <cstdint>

namespace zq
{

class SequentialAllocator;

// The level screen's sprite pages and textures: the pages loaded with the screen, the current location
// background with the one before it (kept for the background slide), the overlays and the render
// target. Empty until the screen loads them.
struct GameResources
{
    static constexpr int MaxOverlays = 10;

    // "Game/GameItems": the items, their effects and markers.
    SpritePage itemsPage;
    // "Game/GameItems2".
    SpritePage secondItemsPage;
    // "UIElements".
    SpritePage uiElementsPage;
    // "Game/LocationBackgrounds/LocationForegrounds".
    SpritePage foregroundsPage;
    // The current location background.
    SpritePage backgroundPage;
    // -1 none.
    int32_t currentBackgroundIndex;
    int32_t previousBackgroundIndex;
    Texture previousBackgroundTexture;
    Texture renderTexture;
    // Pixels square.
    int32_t renderTextureSize;
    // Slot of the graphics device that draws into the render texture; -1 none.
    int32_t renderFrameBufferSlot;
    // Overlay pictures meant for the level.
    int32_t overlayCount;
    Texture overlayTextures[MaxOverlays];
    // The loader's scratch memory, not owned; null until loaded.
    SequentialAllocator* scratch;

    // Empty pages and textures, no background, no render target, no overlays.
    GameResources();

    // Keeps the scratch allocator, loads the items, second items and foregrounds pages from the common
    // assets and the UI elements page from the asset profile's, and creates the blank render target,
    // 1024 pixels square on screens at least 1024 wide, else 512. A page that cannot be loaded throws
    // its io::IOException with the pages unloaded again.
    void Load(SequentialAllocator& allocator);
    // Releases the render target and the four pages.
    void Unload();
    // The game's 70 clips into the sound layer's clip store from "Music_low" and "Sounds_low", and out
    // again in the opposite order; nothing without a clip store. Errors of reading and decoding pass.
    static void LoadSound();
    static void UnloadSound();
    GameResources(const GameResources&) = delete;
    GameResources& operator=(const GameResources&) = delete;
};

// The bundle path of the overlay picture of that name in "Game/UI" of the common assets.
lang::String overlayPath(const char* name);

} // namespace zq
