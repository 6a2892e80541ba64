/*
 * Loads the level screen's four sprite pages and its render target, then checks what is in place,
 * what Unload takes back and what a failed load leaves behind. Load sizes the byte array behind
 * the scratch allocator, reads the pages and makes the render texture in the next free framebuffer
 * slot. One fixture writes small made-up pages; a second, derived from it, adds the built world
 * art. The window has to hold slot 0 before a load, because the slot numbers in the checks count
 * from it.
 */
#include "play/resources/LevelPlayResources.h"

#include "io/IOException.h"
#include "shell/DeviceParams.h"
#include "shell/GameParams.h"
#include "src/play/render/GameGl.h"
#include "support/ErrorMessage.h"
#include "support/TempDir.h"
#include "world/progress/SerializationUtils.h"
#include "world/records/Toolbox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace zq
{
namespace
{

// Both 480 and 768 give 4718592 bytes, which is 4.5 MiB, so the smaller argument does not lower
// the size. 1536 gives 10485760, that is 1048576 for the mebibyte and 9437184 for the screenshot.
TEST(LevelPlayResources, ScratchMemoryHoldsAScreenshotBesideAMebibyte)
{
    EXPECT_EQ(LevelPlayResources::ScratchSize(480), 4718592);
    EXPECT_EQ(LevelPlayResources::ScratchSize(768), 4718592);
    EXPECT_EQ(LevelPlayResources::ScratchSize(1536), 10485760);
}

// The level screen's group loaded from an asset tree on the real host: the four pages, each a small
// sheet with a frame list enciphered with the project's key; the items page has the world's own frame
// list and the UI elements page the toolbox's frames.
class LevelPlayResourcesFiles : public test::PageFiles
{
protected:
    void SetUp() override
    {
        PageFiles::SetUp();
        deriveScreenParameters(1024, 768, 0);
        window.inUse = true;
        window.width = 1024;
        window.height = 768;
        // The window takes slot 0 here, which makes 1 the first free slot for the render target.
        ASSERT_EQ(device.CreateFrameBuffer(window), 0);
        Put(true, "Game/GameItems", test::SourceFile("assets/Common/Game/GameItems.plist"));
        Put(true, "Game/GameItems2", Frames(1));
        Put(true, "Game/LocationBackgrounds/LocationForegrounds", Frames(1));
        // The toolbox takes its sizes from numbered frames of this page, so the list must be long
        // enough to hold them.
        Put(false, "UIElements", Frames(80));
    }

    // Frames of 12 x 34 pixels.
    static std::string Frames(int count)
    {
        std::vector<std::pair<std::string, std::string>> frames;
        for (int i = 0; i < count; ++i)
        {
            // The frames all share one origin, since these tests read just their number and size.
            frames.emplace_back("F" + std::to_string(i), "{{0,0},{12,34}}");
        }
        return test::FrameList(frames);
    }

    // The tests that break a page build its path the same way and so overwrite the file written
    // here.
    void Put(bool common, const std::string& name, const std::string& frameList)
    {
        PutPage(SerializationUtils::AllocPathFromBundleAssets(common, name.c_str()).c_str(), frameList);
    }

    GraphicsDevice::FrameBuffer window;
    GraphicsDevice device;
    std::unique_ptr<GameResources> resources = std::make_unique<GameResources>();
    lang::Array<uint8_t> bytes;
    // Has no memory until a load. The resources keep its address, so it must stay alive while they
    // are in use.
    SequentialAllocator scratch{nullptr};
};

// Loads and unloads twice on one device. If Unload kept the slot, the second load would not find
// slot 1 free.
TEST_F(LevelPlayResourcesFiles, LoadsThePagesAndTheRenderTargetInTheNextSlotWithTheWindowKept)
{
    ASSERT_TRUE(LevelPlayResources::Load(bytes, scratch, &device, resources.get())) << "the item templates";
    EXPECT_EQ(bytes.size(), 4718592);
    EXPECT_EQ(resources->scratch, &scratch);
    EXPECT_EQ(resources->itemsPage.frames.count, 151);
    EXPECT_EQ(resources->uiElementsPage.frames.count, 80);
    EXPECT_NE(resources->foregroundsPage.texture.name, 0u);
    EXPECT_EQ(resources->renderTextureSize, 1024);
    EXPECT_EQ(resources->renderTexture.width, 1024);
    EXPECT_EQ(resources->renderFrameBufferSlot, 1);
    // The load has to leave the window bound with its full viewport, or the next drawing would go
    // into the render texture.
    EXPECT_EQ(device.GetFrameBuffer(), 0);
    EXPECT_EQ(device.GetViewport().right, 1024.0f);
    // Each made-up frame is 12 x 34, so the button measures the same whichever frame it is taken
    // from.
    EXPECT_EQ(ToolboxSpriteSizes::ButtonWidth, 12.0f) << "the toolbox measures from the UI elements page";
    EXPECT_EQ(ToolboxSpriteSizes::ButtonHeight, 34.0f);

    LevelPlayResources::Unload(&device, resources.get());
    EXPECT_EQ(resources->renderFrameBufferSlot, -1);
    EXPECT_EQ(resources->itemsPage.frames.count, 0);
    EXPECT_EQ(resources->renderTexture.name, 0u);
    EXPECT_EQ(device.GetIndexOfFirstAvailableFrameBuffer(), 1);
    ASSERT_TRUE(LevelPlayResources::Load(bytes, scratch, &device, resources.get()));
    EXPECT_EQ(resources->renderFrameBufferSlot, 1) << "loaded again into the same slot";
    LevelPlayResources::Unload(&device, resources.get());
    EXPECT_FALSE(LevelPlayResources::Load(bytes, scratch, nullptr, nullptr)) << "nothing to load into";
}

// An empty .pvr stands for the missing page. The other three pages have whole files, so the
// cleared items page shows that a failure leaves no part of the group loaded.
TEST_F(LevelPlayResourcesFiles, AMissingPageLoadsNothingAndMakesNoFramebuffer)
{
    assets.write(
        std::string(SerializationUtils::AllocPathFromBundleAssets(false, "UIElements").c_str()) + ".pvr", "");
    EXPECT_FALSE(LevelPlayResources::Load(bytes, scratch, &device, resources.get()));
    EXPECT_EQ(resources->itemsPage.texture.name, 0u);
    EXPECT_EQ(resources->itemsPage.frames.count, 0);
    EXPECT_EQ(resources->renderTexture.name, 0u);
    EXPECT_EQ(resources->renderFrameBufferSlot, -1);
    EXPECT_EQ(device.GetIndexOfFirstAvailableFrameBuffer(), 1);
    // The scratch memory is given back too, so a failed load takes nothing from the next one.
    EXPECT_EQ(scratch.GetBytesUsed(), 0);
}

// Calls Load on the resources directly, where the failure comes out as an IOException;
// LevelPlayResources::Load answers an empty page file with false.
TEST_F(LevelPlayResourcesFiles, APageThatCannotBeLoadedFailsNamingItsFile)
{
    assets.write(std::string(SerializationUtils::AllocPathFromBundleAssets(true, "Game/GameItems2").c_str()) +
                     ".pvr",
                 "");
    lang::Array<uint8_t> memory;
    memory.resize(4096, 0);
    SequentialAllocator pageScratch(&memory);
    const std::string message = test::errorOf<io::IOException>([&] { resources->Load(pageScratch); });
    EXPECT_EQ(message, "Texture file Data/Common/Game/GameItems2.pvr is shorter than its header says");
    EXPECT_EQ(resources->itemsPage.texture.name, 0u) << "the pages loaded before it are unloaded";
}

// The same group over the pages the asset build makes from the world art.
class LevelPlayResourcesBuiltPages : public LevelPlayResourcesFiles
{
protected:
    void SetUp() override
    {
        LevelPlayResourcesFiles::SetUp();
        // The profile folder of the screen, as the game selects it.
        previousProfile = DeviceParams::AssetProfile;
        selectAssetProfile(1024, 768);
        for (const auto& [common, name] : Pages())
        {
            Copy(SerializationUtils::AllocPathFromBundleAssets(common, name).c_str());
        }
    }

    // AssetProfile is a static shared with the other tests of the program, so the old value has to
    // return.
    void TearDown() override
    {
        DeviceParams::AssetProfile = previousProfile;
        LevelPlayResourcesFiles::TearDown();
    }

    // The order matters: the first four are the level group, and the test below reaches the
    // backgrounds by index from 4 on.
    static std::vector<std::pair<bool, const char*>> Pages()
    {
        return {{true, "Game/GameItems"},
                {true, "Game/GameItems2"},
                {true, "Game/LocationBackgrounds/LocationForegrounds"},
                {false, "UIElements"},
                {true, "Game/LocationBackgrounds/LocationBackground00"},
                {true, "Game/LocationBackgrounds/LocationBackground01"},
                {true, "Game/LocationBackgrounds/LocationBackground02"},
                {true, "Game/LocationBackgrounds/LocationBackground03"}};
    }

    // The same relative path serves in the asset tree and in the test's asset folder. A page is a
    // texture and its frame list, so both files are copied.
    void Copy(const std::string& path)
    {
        for (const char* extension : {".pvr", ".plist"})
        {
            assets.write(path + extension,
                         test::TempDir::read(std::string(LU4M_ASSET_TREE) + "/" + path + extension));
        }
    }

    lang::String previousProfile;
};

TEST_F(LevelPlayResourcesBuiltPages, LoadTheWorldArtWithEveryFrameTheScreenDraws)
{
    ASSERT_TRUE(LevelPlayResources::Load(bytes, scratch, &device, resources.get())) << "the item templates";
    EXPECT_EQ(resources->itemsPage.frames.count, 151);
    EXPECT_EQ(resources->itemsPage.texture.width, 1024);
    EXPECT_GE(resources->secondItemsPage.frames.count, 26);
    EXPECT_EQ(resources->foregroundsPage.frames.count, 4);
    EXPECT_GE(resources->uiElementsPage.frames.count, 77);
    for (const SpritePage* page : {&resources->itemsPage, &resources->secondItemsPage,
                                   &resources->foregroundsPage, &resources->uiElementsPage})
    {
        EXPECT_NE(page->texture.name, 0u);
    }
    EXPECT_EQ(ToolboxSpriteSizes::ButtonWidth, 96.0f) << "the button of the 1024X768 page";
    EXPECT_GT(ToolboxSpriteSizes::ItemIconWidth[ItemType::Balloon], 0);
    EXPECT_GT(ToolboxSpriteSizes::Padding, 0.0f);

    for (int n = 0; n < 4; ++n)
    {
        // With n = 0 this is entry 4, LocationBackground00. The pair is taken by value, as the
        // list is a temporary that ends with this line.
        const auto [common, name] = Pages()[static_cast<size_t>(4 + n)];
        // Success is reported as 1. The scratch memory was set up by the group load above, so that
        // has to come first.
        ASSERT_EQ(resources->backgroundPage.Load(SerializationUtils::AllocPathFromBundleAssets(common, name),
                                                 scratch),
                  1)
            << name;
        EXPECT_EQ(resources->backgroundPage.texture.width, 1024)
            << "a pixel of the picture per pixel of the field";
        ASSERT_EQ(resources->backgroundPage.frames.count, 1);
        // The edges of a Rect may run in either direction, so sizes are compared as absolute
        // differences.
        const Rect& room = resources->backgroundPage.frames.elements[0].rect;
        EXPECT_EQ(std::fabs(room.right - room.left), 1024.0f);
        EXPECT_EQ(std::fabs(room.top - room.bottom), 768.0f);
        resources->backgroundPage.Unload();
    }
    LevelPlayResources::Unload(&device, resources.get());
}

} // namespace
} // namespace zq
