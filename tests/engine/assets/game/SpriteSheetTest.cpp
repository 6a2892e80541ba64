/*
 * Checks how a sprite sheet is loaded from a resource file and what its sprites then draw. Each
 * test puts an image and, where needed, a sheet file on the fixture's host, builds the sheet with
 * the shared context, draws, and reads the recorded calls back from context.draws. That list grows
 * with each draw, so a test that draws repeatedly has to clear it or index it in drawing order.
 * The last test builds a sheet straight over an image and covers adding, replacing and removing
 * sprites.
 */
#include "ResourceTestSupport.h"

#include "game/SpriteSheet.h"
#include "game/SpriteSheetChunk.h"

#include <gtest/gtest.h>

namespace
{

using game::Anchor;
using gametest::Draw;

using gametest::spriteRecord;

// The image has to be on the host before load runs, as the sheet takes its image while it is
// constructed.
class SpriteSheetTest : public gametest::ResourceTest
{
protected:
    // A sheet file over the named image with the given sprites.
    lang::Ptr<game::SpriteSheet> load(const char* image,
                                      std::initializer_list<game::SpriteSheetChunk::Sprite> sprites)
    {
        // The image name in the chunk is relative to the folder of the sheet: page.png named in
        // sheets/test.dat is found as sheets/page.png.
        tools::ResourceFileWriter writer;
        writer.add(gametest::sheetChunk(image, sprites));
        return new game::SpriteSheet(&context, put("sheets/test.dat", writer).c_str());
    }
};

TEST_F(SpriteSheetTest, AnchorPlacesTheSpriteByItsOwnSizeAndPivot)
{
    putImage("sheets/page.png", 256, 128);
    const lang::Ptr<game::SpriteSheet> sheet = load("page.png", {spriteRecord("s", 0, 0, 10, 7, 3, 4)});
    const game::Sprite* const sprite = sheet->getSprite("s");
    ASSERT_NE(sprite, nullptr);
    struct Case
    {
        // w and h are the size drawn, left and top the corner expected for a draw at (100, 50).
        Anchor anchor;
        float w;
        float h;
        float left;
        float top;
    };
    // The sprite is 10 x 7 with its pivot at (3, 4). Centring gives 100 - 5 = 95 and 50 - 3 = 47,
    // half of 7 being rounded down. The pivot gives 100 - 3 = 97 and 50 - 4 = 46, and BASELINE
    // acts like VPIVOT. RIGHT and BOTTOM subtract the full size, giving 90 and 43.
    const Case cases[] = {
        {{Anchor::VCENTER, Anchor::HCENTER}, 10, 7, 95, 47},
        {{Anchor::BASELINE, Anchor::HPIVOT}, 10, 7, 97, 46},
        {{Anchor::VPIVOT, Anchor::HPIVOT}, 10, 7, 97, 46},
        {{Anchor::BOTTOM, Anchor::RIGHT}, 10, 7, 90, 43},
        {{Anchor::TOP, Anchor::LEFT}, 10, 7, 100, 50},
        // Stretched, it is still placed by its own size.
        {{Anchor::BOTTOM, Anchor::RIGHT}, 20, 14, 90, 43},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.anchor.vertical << "," << c.anchor.horizontal << " " << c.w);
        // Without this the size check below would fail from the second row on, and draws[0] would
        // still be the first row's call.
        context.draws.clear();
        // Rows with the sprite's own width use the overload without a size; the stretched row is
        // the one that passes a size.
        if (c.w == 10)
        {
            sprite->draw(&context, 100, 50, c.anchor);
        }
        else
        {
            sprite->draw(&context, 100, 50, c.w, c.h, c.anchor);
        }
        ASSERT_EQ(context.draws.size(), 1u);
        const Draw& draw = context.draws[0];
        EXPECT_EQ(draw.x, c.left);
        EXPECT_EQ(draw.y, c.top);
        EXPECT_EQ(draw.w, c.w);
        EXPECT_EQ(draw.h, c.h);
    }
}

TEST_F(SpriteSheetTest, TexturedSpritesDrawWithCoordinatesOfTheTexture)
{
    // The 200 x 100 image lives in a 256 x 128 texture.
    putImage("sheets/page.png", 200, 100);
    // Texture coordinates divide by the texture, not the image: u runs from 64 / 256 = 0.25 to 96
    // / 256 = 0.375, v from 0 to 16 / 128 = 0.125. Dividing by the image width of 200 would give
    // 0.32 for the left edge.
    const lang::Ptr<game::SpriteSheet> sheet = load("page.png", {spriteRecord("s", 64, 0, 32, 16, 0, 0)});
    // The sheet reports the size of the image, not that of the larger texture.
    EXPECT_EQ(sheet->getWidth(), 200);
    EXPECT_EQ(sheet->getHeight(), 100);
    EXPECT_TRUE(sheet->drawSprite(&context, "s", 5, 6, gametest::TOP_LEFT));
    ASSERT_EQ(context.draws.size(), 1u);
    const Draw& draw = context.draws[0];
    ASSERT_TRUE(draw.textured);
    // The corners come in the order top left, top right, bottom left, bottom right. All values are
    // exact binary fractions, so they can be compared without a tolerance.
    const float u[4] = {0.25f, 0.375f, 0.25f, 0.375f};
    const float v[4] = {0.0f, 0.0f, 0.125f, 0.125f};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(draw.u[i], u[i]) << i;
        EXPECT_EQ(draw.v[i], v[i]) << i;
    }
    EXPECT_EQ(draw.w, 32);
    EXPECT_EQ(draw.h, 16);
}

TEST_F(SpriteSheetTest, UntexturedImagesDrawTheSourceRectangle)
{
    // The last argument makes an image without a texture, so the draw carries a source rectangle
    // in pixels instead of texture coordinates.
    putImage("sheets/page.png", 200, 100, false);
    const lang::Ptr<game::SpriteSheet> sheet = load("page.png", {spriteRecord("s", 64, 8, 32, 16, 2, 3)});
    // The pivot (2, 3) is subtracted unscaled, giving 10 - 2 = 8 and 20 - 3 = 17, although the
    // sprite is stretched from 32 x 16 to 64 x 48.
    EXPECT_TRUE(sheet->drawSprite(&context, "s", 10, 20, 64, 48, gametest::AT_PIVOT));
    ASSERT_EQ(context.draws.size(), 1u);
    const Draw& draw = context.draws[0];
    EXPECT_FALSE(draw.textured);
    EXPECT_EQ(draw.x, 8);
    EXPECT_EQ(draw.y, 17);
    EXPECT_EQ(draw.srcX, 64);
    EXPECT_EQ(draw.srcY, 8);
    EXPECT_EQ(draw.srcW, 32);
    EXPECT_EQ(draw.srcH, 16);
    EXPECT_EQ(draw.w, 64);
    EXPECT_EQ(draw.h, 48);
}

TEST_F(SpriteSheetTest, UnknownNamesDrawNothing)
{
    putImage("sheets/page.png", 64, 64);
    const lang::Ptr<game::SpriteSheet> sheet = load("page.png", {spriteRecord("s", 0, 0, 8, 8, 0, 0)});
    // Both overloads report an unknown name by returning false. Names are case-sensitive, so "S"
    // does not find "s".
    EXPECT_FALSE(sheet->drawSprite(&context, "t", 0, 0, gametest::TOP_LEFT));
    EXPECT_FALSE(sheet->drawSprite(&context, "S", 0, 0, 8, 8, gametest::TOP_LEFT));
    EXPECT_TRUE(context.draws.empty());
}

TEST_F(SpriteSheetTest, RecordsAndChunksReplaceEarlierOnes)
{
    putImage("sheets/first.png", 64, 64);
    putImage("sheets/second.png", 128, 128);
    tools::ResourceFileWriter writer;
    // The second record named "a" replaces the first, so x is 16 and not 32, and the two chunks
    // together leave three sprites: a, b and c.
    writer.add(gametest::sheetChunk("first.png", {spriteRecord("a", 32, 0, 8, 8, 0, 0),
                                                  spriteRecord("a", 16, 0, 8, 8, 0, 0),
                                                  spriteRecord("b", 0, 32, 8, 8, 0, 0)}));
    writer.add(gametest::sheetChunk("second.png", {spriteRecord("c", 64, 64, 8, 8, 0, 0)}));
    const lang::Ptr<game::SpriteSheet> sheet =
        new game::SpriteSheet(&context, put("sheets/two.dat", writer).c_str());

    EXPECT_EQ(sheet->getSprites().size(), 3);
    EXPECT_EQ(sheet->getSprite("a")->getPositionInSheetX(), 16);
    EXPECT_EQ(sheet->getWidth(), 128);
    // Sprites of the first chunk keep the coordinates of the first image, and draw from the second.
    sheet->drawSprite(&context, "b", 0, 0, gametest::TOP_LEFT);
    sheet->drawSprite(&context, "c", 0, 0, gametest::TOP_LEFT);
    ASSERT_EQ(context.draws.size(), 2u);
    EXPECT_EQ(context.draws[0].image, "sheets/second.png");
    // Sprite b was read while the 64 pixel image was current: 32 / 64 = 0.5. Worked out against
    // the second image it would be 0.25. Sprite c belongs to the second image: 64 / 128 = 0.5.
    EXPECT_EQ(context.draws[0].v[0], 0.5f);
    EXPECT_EQ(context.draws[1].u[0], 0.5f);
}

TEST_F(SpriteSheetTest, CountsOfZeroOrLessGiveNoSprites)
{
    putImage("sheets/page.png", 64, 64);
    // The count is a signed 16-bit field, and -32768 is its lowest value.
    for (int count : {0, -1, -32768})
    {
        SCOPED_TRACE(count);
        // The explicit length of 10 is needed because the literal starts with a zero byte, which
        // would otherwise end the string at once. The bytes are a two-byte name length of 8, the
        // name, then the count.
        const std::string file = std::string("\0\x08page.png", 10) + gametest::bigEndian(count, 2);
        const lang::Ptr<game::SpriteSheet> sheet =
            new game::SpriteSheet(&context, putBytes("sheets/none.dat", file).c_str());
        EXPECT_NE(sheet->getImage(), nullptr);
        EXPECT_EQ(sheet->getSprites().size(), 0);
    }
}

TEST_F(SpriteSheetTest, SpritesAreMadeAndRemovedOverAnExistingImage)
{
    putImage("sheets/page.png", 50, 30);
    const lang::Ptr<gr::Image> image = context.createImage(lang::String("sheets/page.png"));
    // The sheet takes its own reference to the image, which makes two together with the local
    // pointer.
    const lang::Ptr<game::SpriteSheet> sheet = new game::SpriteSheet(image.ptr());
    EXPECT_EQ(image->referenceCount(), 2);
    EXPECT_EQ(sheet->getSprites().size(), 0);
    game::Sprite* const made = sheet->createSprite("whole", 0, 0, 50, 30, 0, 0);
    EXPECT_EQ(sheet->getSprite("whole"), made);
    EXPECT_EQ(made->getSheet(), sheet.ptr());
    // Index 3 is the bottom right corner: 50 pixels of a texture 64 wide.
    EXPECT_EQ(made->getTexCoords()[3].x, 50.0f / 64.0f);
    // This second reference keeps the first sprite alive when its name is taken over. A count of 1
    // afterwards shows that the sheet has let go of it.
    const lang::Ptr<game::Sprite> kept = made;
    game::Sprite* const replacement = sheet->createSprite("whole", 1, 1, 10, 10, 0, 0);
    EXPECT_EQ(kept->referenceCount(), 1);
    EXPECT_EQ(sheet->getSprite("whole"), replacement);
    sheet->removeSprite("whole");
    // Removing a name the sheet does not hold passes without an error.
    sheet->removeSprite("never");
    EXPECT_EQ(sheet->getSprite("whole"), nullptr);
}

} // namespace
