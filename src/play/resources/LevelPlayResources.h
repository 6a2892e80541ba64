#pragma once

#include "lang/Array.h"
#include "play/render/GraphicsDevice.h"
#include "play/resources/GameResources.h"
#include "world/base/SequentialAllocator.h"

#include <cstdint>

namespace zq
{

// The resource group of the level screen: its scratch memory, the game resources with the framebuffer
// on their render texture, and what the world and the toolbox take from the pages.
class LevelPlayResources
{
public:
    // Sizes the scratch memory for the screen the first time, then, with a device and resources, loads
    // the resources, makes the render texture's framebuffer (the current one stays current) and builds
    // the item templates and the toolbox sizes from the pages. True when the item templates were built.
    // False, with nothing loaded and no framebuffer made, when a page cannot be loaded.
    static bool Load(lang::Array<uint8_t>& scratchBytes, SequentialAllocator& scratch, GraphicsDevice* device,
                     GameResources* resources);
    static void Unload(GraphicsDevice* device, GameResources* resources);
    // Bytes of scratch memory for a screen of the native height.
    static int ScratchSize(int nativeHeight);
};

} // namespace zq
