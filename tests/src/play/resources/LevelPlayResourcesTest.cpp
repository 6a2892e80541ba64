#include "play/resources/LevelPlayResources.h"

#include "GameParams.h"
#include "crypto/KeyStore.h"
#include "io/IOException.h"
#include "lang/AESUtil.h"
#include "play/toolbox/Toolbox.h"
#include "src/play/render/GameGl.h"
#include "support/ActivityFixture.h"
#include "support/ErrorMessage.h"
#include "world/progress/SerializationUtils.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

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

// The level screen's group loaded from an asset tree on the real host: the four pages, each a small
// sheet with a frame list enciphered with the project's key; the items page has the world's own frame
// list and the UI elements page the toolbox's frames.
class LevelPlayResourcesFiles : public test::ActivityFixture
{
protected:
    void SetUp() override
    {
        ActivityFixture::SetUp();
        ASSERT_TRUE(surface.ok()) << surface.error();
        previousKey = crypto::KeyStore::getFileKey();
        ASSERT_TRUE(crypto::KeyStore::load(Source("assets/config/keys.txt").c_str()));
        deriveScreenParameters(1024, 768, 0);
        window.inUse = true;
        window.width = 1024;
        window.height = 768;
        ASSERT_EQ(device.CreateFrameBuffer(window), 0);
        PutPage(true, "Game/GameItems", Source("assets/Common/Game/GameItems.plist"));
        PutPage(true, "Game/GameItems2", FrameList(1));
        PutPage(true, "Game/LocationBackgrounds/LocationForegrounds", FrameList(1));
        PutPage(false, "UIElements", FrameList(80));
    }

    void TearDown() override
    {
        if (previousKey.size() == crypto::KeyStore::FILE_KEY_BYTES)
        {
            crypto::KeyStore::setFileKey(previousKey);
        }
        ActivityFixture::TearDown();
    }

    static std::string Source(const std::string& name)
    {
        std::ifstream in(std::string(LU4M_SOURCE_DIR) + "/" + name, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }

    // Frames of 12 x 34 pixels.
    static std::string FrameList(int count)
    {
        std::string entries;
        for (int i = 0; i < count; ++i)
        {
            entries += "<key>F" + std::to_string(i) +
                       "</key><dict><key>frame</key><string>{{0,0},{12,34}}</string></dict>";
        }
        return "<plist><dict><key>frames</key><dict>" + entries + "</dict></dict></plist>";
    }

    void PutPage(bool common, const std::string& name, const std::string& frameList)
    {
        const std::string path = SerializationUtils::AllocPathFromBundleAssets(common, name.c_str()).c_str();
        const std::vector<unsigned char> sheet =
            test::TextureFile(0x12, 2, 2, 0xff000000u, std::vector<unsigned char>(16, 0xff));
        assets.write(path + ".pvr", std::string(sheet.begin(), sheet.end()));
        lang::Array<unsigned char> data;
        for (const char c : frameList)
        {
            data.add(static_cast<unsigned char>(c));
        }
        lang::AESUtil(lang::AESUtil::KEY_LENGTH_256).encrypt(crypto::KeyStore::getFileKey(), data, data);
        assets.write(path + ".plist", std::string(data.begin(), data.end()));
    }

    test::GlesContext surface;
    lang::Array<unsigned char> previousKey;
    GraphicsDevice::FrameBuffer window;
    GraphicsDevice device;
    std::unique_ptr<GameResources> resources = std::make_unique<GameResources>();
    lang::Array<uint8_t> bytes;
    SequentialAllocator scratch{nullptr};
};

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
    EXPECT_EQ(device.GetFrameBuffer(), 0);
    EXPECT_EQ(device.GetViewport().right, 1024.0f);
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

TEST_F(LevelPlayResourcesFiles, AMissingPageThrowsNamingItWithNothingLeftLoaded)
{
    assets.write(
        std::string(SerializationUtils::AllocPathFromBundleAssets(false, "UIElements").c_str()) + ".pvr", "");
    const std::string message = test::errorOf<io::IOException>(
        [&] { LevelPlayResources::Load(bytes, scratch, &device, resources.get()); });
    EXPECT_NE(message.find("UIElements.pvr"), std::string::npos) << message;
    EXPECT_EQ(resources->itemsPage.texture.name, 0u);
    EXPECT_EQ(resources->itemsPage.frames.count, 0);
    EXPECT_EQ(device.GetIndexOfFirstAvailableFrameBuffer(), 1) << "no framebuffer made";
    EXPECT_EQ(scratch.GetBytesUsed(), 0);
}

} // namespace
} // namespace zq
