/*
 * Checks how a sprite page is filled, from a text stream of regions and from a sheet with its
 * frame list on disk. LoadRegions returns 1 when the text ends normally and 0 when a line cannot
 * be taken, keeping the frames read before it. Load throws instead, and a page whose frame list
 * fails must be left with neither texture nor frames.
 */
#include "play/render/SpritePage.h"

#include "GameGl.h"
#include "io/ByteArrayInputStream.h"
#include "io/IOException.h"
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

TEST(SpritePageRegions, LinesBecomeFramesUntilAnEmptyLineOrTheEnd)
{
    struct Case
    {
        std::string text;
        int result;
        int frames;
    };
    // The line "a 1 20 3 4" is a name, then left, top, width and height: right is 1 + 3 = 4 and
    // bottom is 20 - 4 = 16. The line "b 0 0 2" lacks its height, so the result is 0 but the first
    // frame stays. The line of 300 characters ends the reading without counting as a failure.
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
        // Stops the test on a wrong count, so the first element is read only when a frame was
        // really stored.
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
    // Setting the count directly makes the page full without writing MaxFrames lines; the valid
    // line must then be refused and the count left alone.
    page->frames.count = SpritePage::MaxFrames;
    const std::string text = "a 1 2 3 4\n";
    io::ByteArrayInputStream stream(text.data(), static_cast<int>(text.size()));
    EXPECT_EQ(page->LoadRegions(stream), 0);
    EXPECT_EQ(page->frames.count, SpritePage::MaxFrames);
}

class SpritePageFiles : public test::PageFiles
{
protected:
    void SetUp() override
    {
        PageFiles::SetUp();
        // The scratch allocators built on this array need its storage in place before a load
        // starts.
        bytes.resize(4096, 0);
    }

    lang::Array<uint8_t> bytes;
};

TEST_F(SpritePageFiles, LoadsTheSheetAndTheFramesAndUnloadsThem)
{
    PutPage("Pages/Items", test::FrameList({{"A", "{{0,0},{1,2}}"}, {"B", "{{1,0},{1,1}}"}}));
    SequentialAllocator scratch(&bytes);
    const std::unique_ptr<SpritePage> page = std::make_unique<SpritePage>();
    EXPECT_EQ(page->Load("Pages/Items", scratch), 1);
    EXPECT_EQ(page->frames.count, 2);
    EXPECT_NE(page->texture.name, 0u);
    EXPECT_EQ(page->texture.width, 2);
    // Unload must clear both halves, the frame count and the texture name, as 0 is the name GL
    // never gives a texture.
    page->Unload();
    EXPECT_EQ(page->frames.count, 0);
    EXPECT_EQ(page->texture.name, 0u);
}

TEST_F(SpritePageFiles, ABadFrameListFailsNamingThePageAndLeavesItEmpty)
{
    PutPage("Pages/Empty", "<plist><dict/></plist>");
    // Copying the sheet gives NoList a valid texture but no frame list, so its failure can come
    // only from the list. Empty has a list without frames, and both must report the same message.
    assets.write("Pages/NoList.pvr", test::TempDir::read(assets.file("Pages/Empty.pvr")));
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
    // Here the sheet is absent as well, and the error names that file instead of the frame list.
    EXPECT_EQ(test::errorOf<io::IOException>([&] { page->Load("Pages/Missing", scratch); }),
              "Failed to open Pages/Missing.pvr");
}

} // namespace
} // namespace zq
