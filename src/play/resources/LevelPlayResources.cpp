/*
 * Prepares and releases what the level screen draws from. Load works in a fixed order: scratch
 * memory first, since the pages load through it, then the pages, the framebuffer on the render
 * texture, and last the toolbox sizes and item templates, both computed from loaded pages. Unload
 * destroys the framebuffer before the resources it was made on.
 */
#include "play/resources/LevelPlayResources.h"

#include "io/IOException.h"
#include "play/toolbox/ToolboxUtils.h"
#include "shell/GameParams.h"
#include "world/items/bodies/PhysicsObjectsUtils.h"

namespace zq
{

namespace
{

const int MinScratchBytes = 4718592;

} // namespace

// A height of 1080 gives 4665600 + 1048576 = 5714176 bytes; heights up to 957 stay below the
// minimum and get 4718592.
int LevelPlayResources::ScratchSize(int nativeHeight)
{
    // A screenshot of the whole screen fits beside a mebibyte of page loading.
    const float sum = static_cast<float>(4 * nativeHeight * nativeHeight) + 1048576.0f;
    return sum > static_cast<float>(MinScratchBytes) ? static_cast<int>(sum) : MinScratchBytes;
}

bool LevelPlayResources::Load(lang::Array<uint8_t>& scratchBytes, SequentialAllocator& scratch,
                              GraphicsDevice* device, GameResources* resources)
{
    if (!scratch.HasBuffer())
    {
        scratchBytes.clear();
        scratchBytes.resize(ScratchSize(GameParams::NativeScreenHeight), 0);
        scratch.SetBuffer(&scratchBytes);
    }
    if (device == nullptr || resources == nullptr)
    {
        return false;
    }
    try
    {
        resources->Load(scratch);
    }
    catch (const io::IOException&)
    {
        // The pages are unloaded again; without them there is nothing to make the rest from.
        return false;
    }
    const int current = device->GetFrameBuffer();
    // Creating a framebuffer may change the binding, so the one current before is bound again
    // afterwards.
    resources->renderFrameBufferSlot = device->CreateFrameBuffer(resources->renderTexture);
    device->SetFrameBuffer(current);
    ToolboxUtils::InitializeButtonSizesFromTextures(*resources);
    return PhysicsObjectsUtils::InitializePhysicsObjectTemplates(resources->itemsPage.frames);
}

void LevelPlayResources::Unload(GraphicsDevice* device, GameResources* resources)
{
    if (device == nullptr || resources == nullptr)
    {
        return;
    }
    device->DestroyFrameBuffer(resources->renderFrameBufferSlot);
    resources->renderFrameBufferSlot = -1;
    resources->Unload();
}

} // namespace zq
