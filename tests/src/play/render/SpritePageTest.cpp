#include "play/render/SpritePage.h"

#include "Containers/DataDictionary.h"
#include "GameGl.h"
#include "crypto/KeyStore.h"
#include "io/ByteArrayInputStream.h"
#include "io/IOException.h"
#include "lang/AESUtil.h"
#include "support/ActivityFixture.h"
#include "support/ErrorMessage.h"
#include "world/base/SequentialAllocator.h"

#include <memory>
#include <string>

namespace zq
{
namespace
{

void ExpectFrame(const Frame& frame, float top, float bottom, float left, float right)
{
    EXPECT_EQ(frame.rect.top, top);
    EXPECT_EQ(frame.rect.bottom, bottom);
    EXPECT_EQ(frame.rect.left, left);
    EXPECT_EQ(frame.rect.right, right);
}

std::string FrameEntry(const std::string& name, const std::string& rect)
{
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect + "</string></dict>";
}

std::string FrameList(const std::string& entries)
{
    return "<plist><dict><key>frames</key><dict>" + entries + "</dict></dict></plist>";
}

TEST(SpritePageFrames, BracesGiveTheFrameFromItsTopLeftCorner)
{
    ExpectFrame(SpritePage::ParseFrame("{{10,20},{30,40}}"), 60.0f, 20.0f, 10.0f, 40.0f);
    ExpectFrame(SpritePage::ParseFrame("{{ 1 , 2 },{ 3 , 4 }}"), 6.0f, 2.0f, 1.0f, 4.0f);
    // What is not a number reads 0.
    ExpectFrame(SpritePage::ParseFrame("{{x,2},{3}}"), 2.0f, 2.0f, 0.0f, 3.0f);
}

TEST(SpritePageFrames, AnEntryWithoutFrameShiftsTheLaterOnesDown)
{
    Containers::DataDictionary list;
    ASSERT_TRUE(list.FromString(FrameList(FrameEntry("A", "{{0,0},{1,1}}") +
                                          "<key>B</key><dict><key>offset</key><string>{0,0}</string></dict>" +
                                          FrameEntry("C", "{{5,6},{7,8}}"))
                                    .c_str()));
    CountedArrayStorage<Frame, 4> frames;
    EXPECT_TRUE(SpritePage::AppendFrames(list, frames));
    ASSERT_EQ(frames.count, 2);
    ExpectFrame(frames.elements[1], 14.0f, 6.0f, 5.0f, 12.0f);
}

TEST(SpritePageFrames, ListsWithoutFramesOrBeyondCapacityAreRefused)
{
    Containers::DataDictionary noFrames;
    ASSERT_TRUE(noFrames.FromString("<plist><dict><key>metadata</key><dict/></dict></plist>"));
    CountedArrayStorage<Frame, 2> frames;
    EXPECT_FALSE(SpritePage::AppendFrames(noFrames, frames));
    Containers::DataDictionary three;
    ASSERT_TRUE(
        three.FromString(FrameList(FrameEntry("A", "{{0,0},{1,1}}") + FrameEntry("B", "{{0,0},{1,1}}") +
                                   FrameEntry("C", "{{0,0},{1,1}}"))
                             .c_str()));
    EXPECT_FALSE(SpritePage::AppendFrames(three, frames));
    EXPECT_EQ(frames.count, 2) << "nothing written past the capacity";
}

TEST(SpritePageRegions, LinesBecomeFramesUntilAnEmptyLineOrTheEnd)
{
    struct Case
    {
        std::string text;
        int result;
        int frames;
    };
    const Case cases[] = {
        {"a 1 20 3 4\nb 0 0 2 2\n", 1, 2},
        {"a 1 20 3 4\n\nb 0 0 2 2\n", 1, 1},
        {"a 1 20 3 4\nb 0 0 2", 0, 1},
        {"a 1 20 3 4\n" + std::string(300, 'x') + "\n", 1, 1},
        {"", 1, 0},
    };
    for (const Case& c : cases)
    {
        const std::unique_ptr<SpritePage> page = std::make_unique<SpritePage>();
        io::ByteArrayInputStream stream(c.text.data(), static_cast<int>(c.text.size()));
        EXPECT_EQ(page->LoadRegions(stream), c.result) << c.text;
        ASSERT_EQ(page->frames.count, c.frames) << c.text;
        if (c.frames > 0)
        {
            ExpectFrame(page->frames.elements[0], 20.0f, 16.0f, 1.0f, 4.0f);
        }
    }
}

TEST(SpritePageRegions, AFullPageTakesNoMoreFrames)
{
    const std::unique_ptr<SpritePage> page = std::make_unique<SpritePage>();
    page->frames.count = SpritePage::MaxFrames;
    const std::string text = "a 1 2 3 4\n";
    io::ByteArrayInputStream stream(text.data(), static_cast<int>(text.size()));
    EXPECT_EQ(page->LoadRegions(stream), 0);
    EXPECT_EQ(page->frames.count, SpritePage::MaxFrames);
}

// Pages from the asset tree on the real host, enciphered with the project's key.
class SpritePageFiles : public test::ActivityFixture
{
protected:
    void SetUp() override
    {
        ActivityFixture::SetUp();
        ASSERT_TRUE(surface.ok()) << surface.error();
        previousKey = crypto::KeyStore::getFileKey();
        lang::Array<unsigned char> key;
        for (int i = 0; i < crypto::KeyStore::FILE_KEY_BYTES; ++i)
        {
            key.add(static_cast<unsigned char>(i * 7 + 3));
        }
        crypto::KeyStore::setFileKey(key);
        bytes.resize(4096, 0);
        const std::vector<unsigned char> sheet =
            test::TextureFile(0x12, 2, 2, 0xff000000u, std::vector<unsigned char>(16, 0xff));
        assets.write("Pages/Items.pvr", std::string(sheet.begin(), sheet.end()));
        assets.write("Pages/NoList.pvr", std::string(sheet.begin(), sheet.end()));
        assets.write("Pages/Empty.pvr", std::string(sheet.begin(), sheet.end()));
    }

    void TearDown() override
    {
        if (previousKey.size() == crypto::KeyStore::FILE_KEY_BYTES)
        {
            crypto::KeyStore::setFileKey(previousKey);
        }
        ActivityFixture::TearDown();
    }

    void PutList(const std::string& name, const std::string& plain)
    {
        lang::Array<unsigned char> data;
        for (const char c : plain)
        {
            data.add(static_cast<unsigned char>(c));
        }
        lang::AESUtil(lang::AESUtil::KEY_LENGTH_256).encrypt(crypto::KeyStore::getFileKey(), data, data);
        assets.write(name + ".plist", std::string(data.begin(), data.end()));
    }

    test::GlesContext surface;
    lang::Array<unsigned char> previousKey;
    lang::Array<uint8_t> bytes;
};

TEST_F(SpritePageFiles, LoadsTheSheetAndTheFramesAndUnloadsThem)
{
    PutList("Pages/Items", FrameList(FrameEntry("A", "{{0,0},{1,2}}") + FrameEntry("B", "{{1,0},{1,1}}")));
    SequentialAllocator scratch(&bytes);
    const std::unique_ptr<SpritePage> page = std::make_unique<SpritePage>();
    EXPECT_EQ(page->Load("Pages/Items", scratch), 1);
    EXPECT_EQ(page->frames.count, 2);
    EXPECT_NE(page->texture.name, 0u);
    EXPECT_EQ(page->texture.width, 2);
    page->Unload();
    EXPECT_EQ(page->frames.count, 0);
    EXPECT_EQ(page->texture.name, 0u);
}

TEST_F(SpritePageFiles, ABadFrameListFailsNamingThePageAndLeavesItEmpty)
{
    PutList("Pages/Empty", "<plist><dict/></plist>");
    for (const char* name : {"Pages/NoList", "Pages/Empty"})
    {
        SequentialAllocator scratch(&bytes);
        const std::unique_ptr<SpritePage> page = std::make_unique<SpritePage>();
        EXPECT_EQ(test::errorOf<io::IOException>([&] { page->Load(name, scratch); }),
                  std::string("Sprite page ") + name + " has no frame list it can hold");
        EXPECT_EQ(page->texture.name, 0u) << name;
        EXPECT_EQ(page->frames.count, 0) << name;
    }
    SequentialAllocator scratch(&bytes);
    const std::unique_ptr<SpritePage> page = std::make_unique<SpritePage>();
    EXPECT_EQ(test::errorOf<io::IOException>([&] { page->Load("Pages/Missing", scratch); }),
              "Failed to open Pages/Missing.pvr");
}

} // namespace
} // namespace zq
