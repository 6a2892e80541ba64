#include "play/resources/LevelPlayResources.h"

#include "GameParams.h"

#include <gtest/gtest.h>

namespace zq
{
namespace
{

TEST(LevelPlayResources, ScratchMemoryHoldsAScreenshotBesideAMebibyte)
{
    EXPECT_EQ(LevelPlayResources::ScratchSize(480), 4718592);
    EXPECT_EQ(LevelPlayResources::ScratchSize(768), 4718592);
    EXPECT_EQ(LevelPlayResources::ScratchSize(1536), 10485760);
}

TEST(LevelPlayResources, TheRenderTargetTakesTheNextSlotAndTheWindowStaysCurrent)
{
    deriveScreenParameters(1024, 768, 0);
    GraphicsDevice device;
    GraphicsDevice::FrameBuffer window;
    window.inUse = true;
    window.width = 1024;
    window.height = 768;
    ASSERT_EQ(device.CreateFrameBuffer(window), 0);
    GameResources resources;
    lang::Array<uint8_t> bytes;
    SequentialAllocator scratch(nullptr);
    EXPECT_FALSE(LevelPlayResources::Load(bytes, scratch, &device, &resources))
        << "no item page, so no item templates";
    EXPECT_EQ(bytes.size(), 4718592);
    EXPECT_EQ(resources.scratch, &scratch);
    EXPECT_EQ(resources.renderTextureSize, 1024);
    EXPECT_EQ(resources.renderFrameBufferSlot, 1);
    EXPECT_EQ(device.GetFrameBuffer(), 0);
    EXPECT_EQ(device.GetViewport().right, 1024.0f);
    LevelPlayResources::Unload(&device, &resources);
    EXPECT_EQ(resources.renderFrameBufferSlot, -1);
    EXPECT_EQ(device.GetIndexOfFirstAvailableFrameBuffer(), 1);
    EXPECT_FALSE(LevelPlayResources::Load(bytes, scratch, nullptr, nullptr)) << "nothing to load into";
}

} // namespace
} // namespace zq
