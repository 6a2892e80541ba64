/*
 * Draws sprites, composites, glyphs and a captured frame into an offscreen surface and compares
 * the pixels read back with boxes worked out by hand. Each test writes its picture with putPng and
 * its data file with put, loads them through the game's classes, draws, and calls frame(), which
 * presents the context before it reads the pixels. The picture has to be on disk before the sheet
 * or font is constructed, because loading the data file also loads the image it names. Tests that
 * draw more than once call clear() in between, so that one drawing leaves no pixels for the next.
 */
#include "ResourceTestSupport.h"

#include "common/PngFile.h"
#include "common/ResourceFileWriter.h"
#include "engine/core/io/AssetHostFixture.h"
#include "game/BitmapFont.h"
#include "game/CompoSprite.h"
#include "game/FontChunk.h"
#include "game/Resources.h"
#include "game/SpriteSheet.h"
#include "game/SpriteSheetChunk.h"
#include "gr/EGL_Context.h"
#include "gr/EGL_State.h"
#include "gr/RenderState2D.h"
#include "gr/Texture.h"
#include "support/GlesContext.h"
#include "support/Picture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace
{

using game::Anchor;
using test::Picture;

// The same transparent black the surface is cleared to, so picture pixels of this colour leave no
// mark in a frame. The opaque colours use only 0 and 255 per channel, which lets the tests count
// them by exact match.
const Picture::Rgba CLEAR = {0, 0, 0, 0};
const Picture::Rgba RED = {255, 0, 0, 255};
const Picture::Rgba GREEN = {0, 255, 0, 255};
const Picture::Rgba BLUE = {0, 0, 255, 255};
const Picture::Rgba WHITE = {255, 255, 255, 255};
const Picture::Rgba YELLOW = {255, 255, 0, 255};

// Surface and context get the same size, so one drawing unit is one pixel and the expected boxes
// can be given in pixels.
const int WIDTH = 200;
const int HEIGHT = 120;

// Sheets, composites and fonts drawn through the real context, images and batcher on a GLES 1.1 pbuffer
// cleared to transparent black, their files and pictures served by the real host.
class ResourceDrawingTest : public test::AssetHostFixture
{
protected:
    ResourceDrawingTest() : surface(WIDTH, HEIGHT) {}

    // If the surface fails, ASSERT_TRUE returns from here and the test body does not run, but
    // TearDown still does, with scene and context null.
    void SetUp() override
    {
        AssetHostFixture::SetUp();
        ASSERT_TRUE(surface.ok()) << surface.error();
        // The tracked GL state is static and outlives a test, while the surface is new for each
        // one. Both copies are reset before the context is created, so that it does not start from
        // what an earlier test left.
        EGL_State::sm_defaults = EGL_State();
        EGL_State::sm_current = EGL_State::sm_defaults;
        context = gr::EGL_createContext(WIDTH, HEIGHT, gr::Context::ORIENTATION_0);
        scene = std::make_unique<gr::Context::RenderScene>(context.ptr());
        context->setRenderState2D(gr::RenderState2D());
        context->clear(0x00000000, true, true, false);
    }

    void TearDown() override
    {
        // The scene was built on a raw pointer to the context, so it goes first. The surface is a
        // member and is destroyed after this method, so it outlasts both.
        scene.reset();
        context = nullptr;
        AssetHostFixture::TearDown();
    }

    // Writes a picture whose pixel at (x, y) is colour(x, y).
    void putPng(const std::string& name, int width, int height,
                const std::function<Picture::Rgba(int, int)>& colour)
    {
        // Four bytes a pixel, row by row from the top: pixel (x, y) starts at byte 4 * (y * width
        // + x).
        std::vector<unsigned char> pixels;
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                const Picture::Rgba pixel = colour(x, y);
                pixels.insert(pixels.end(), pixel.begin(), pixel.end());
            }
        }
        std::filesystem::create_directories(std::filesystem::path(assets.file(name)).parent_path());
        tools::PngFile::write(assets.file(name), width, height, pixels.data());
    }

    // Returns the name it was given, so that the call can stand inside the constructor that loads
    // the file.
    std::string put(const std::string& name, const tools::ResourceFileWriter& writer)
    {
        assets.write(name, gametest::bytesOf(writer));
        return name;
    }

    // What the batch drew, once it is flushed.
    Picture frame()
    {
        // Drawing may still be queued in the batch, so the picture is read only after present().
        // Callers that check several things keep the returned Picture instead of calling this
        // again.
        context->present();
        return Picture::fromFrame(WIDTH, HEIGHT);
    }

    void clear() { context->clear(0x00000000, true, true, false); }

    // Declared first and therefore destroyed last, after the context and scene that draw on it.
    test::GlesContext surface;
    lang::Ptr<gr::Context> context;
    std::unique_ptr<gr::Context::RenderScene> scene;
};

using gametest::sheetChunk;
using gametest::spriteRecord;

TEST_F(ResourceDrawingTest, AnchorsPutTheSpriteWhereItsSizeAndPivotSay)
{
    // Red all over, so that stretching blends no other colour in at the edges.
    putPng("ui/red.png", 16, 8, [](int, int) { return RED; });
    tools::ResourceFileWriter writer;
    // The sprite is 10 x 7 with its pivot at (3, 4). Its odd height shows how centring rounds, and
    // the uneven pivot tells pivot anchors from centred ones.
    writer.add(sheetChunk("red.png", {spriteRecord("s", 0, 0, 10, 7, 3, 4)}));
    const lang::Ptr<game::SpriteSheet> sheet =
        new game::SpriteSheet(context.ptr(), put("ui/red.dat", writer).c_str());
    struct Case
    {
        Anchor anchor;
        bool stretched;
        Picture::Box box;
    };
    // All cases draw at (100, 50). Centred, the corner is (100 - 5, 50 - 3), as half of 7 rounds
    // down to 3; on the pivot it is (100 - 3, 50 - 4). The stretched case keeps the corner of the
    // unstretched one, (100 - 10, 50 - 7): the anchor uses the sprite's own size, as 20 x 14 would
    // give (80, 36).
    const Case cases[] = {
        {{Anchor::VCENTER, Anchor::HCENTER}, false, {95, 47, 10, 7}},
        {{Anchor::BASELINE, Anchor::HPIVOT}, false, {97, 46, 10, 7}},
        {{Anchor::BOTTOM, Anchor::RIGHT}, false, {90, 43, 10, 7}},
        {{Anchor::TOP, Anchor::LEFT}, false, {100, 50, 10, 7}},
        {{Anchor::BOTTOM, Anchor::RIGHT}, true, {90, 43, 20, 14}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.anchor.vertical << "," << c.anchor.horizontal << " " << c.stretched);
        clear();
        const game::Sprite* const s = sheet->getSprite("s");
        if (c.stretched)
        {
            s->draw(context.ptr(), 100, 50, 20, 14, c.anchor);
        }
        else
        {
            s->draw(context.ptr(), 100, 50, c.anchor);
        }
        const Picture picture = frame();
        EXPECT_EQ(picture.drawn(), c.box);
        // The bounding box alone would not show a hole, so the red pixels must also fill it: 70 of
        // them for 10 x 7, 280 for 20 x 14.
        EXPECT_EQ(picture.count(RED), c.box.width * c.box.height);
    }
}

TEST_F(ResourceDrawingTest, SpriteShowsItsRectangleOfTheImageTexture)
{
    // A 200 x 100 picture in a 256 x 128 texture; the sprite's rectangle (64, 0, 32, 16) is green with a
    // white top-left and a yellow bottom-right pixel, and everything around it blue.
    putPng("ui/page.png", 200, 100,
           [](int x, int y)
           {
               // The two marked corners lie inside the green rectangle, so they are tested before
               // it. They would expose a flipped or shifted sprite that a plain green one would
               // hide.
               if (x == 64 && y == 0)
               {
                   return WHITE;
               }
               if (x == 95 && y == 15)
               {
                   return YELLOW;
               }
               return x >= 64 && x < 96 && y < 16 ? GREEN : BLUE;
           });
    tools::ResourceFileWriter writer;
    writer.add(sheetChunk("page.png", {spriteRecord("s", 64, 0, 32, 16, 0, 0)}));
    const lang::Ptr<game::SpriteSheet> sheet =
        new game::SpriteSheet(context.ptr(), put("ui/page.dat", writer).c_str());
    EXPECT_EQ(sheet->getWidth(), 200);
    // Texture coordinates have to be taken over 256, not over the picture's 200: x = 64 is 0.25 of
    // the texture, while 64 / 200 would land near texel 82.
    EXPECT_EQ(sheet->getImage()->getTexture()->width(), 256);
    EXPECT_TRUE(sheet->drawSprite(context.ptr(), "s", 10, 20, {Anchor::TOP, Anchor::LEFT}));
    const Picture picture = frame();
    EXPECT_EQ(picture.drawn(), (Picture::Box{10, 20, 32, 16}));
    EXPECT_EQ(picture.at(10, 20), WHITE);
    // The sprite's last pixel is 31 right and 15 down from its first: (10 + 31, 20 + 15).
    EXPECT_EQ(picture.at(41, 35), YELLOW);
    // The 512 pixels less the two marks are green. No blue means that sampling never reached past
    // the rectangle's edges.
    EXPECT_EQ(picture.count(GREEN), 32 * 16 - 2);
    EXPECT_EQ(picture.count(BLUE), 0);
}

TEST_F(ResourceDrawingTest, SheetPixelsBlendAsPremultipliedColours)
{
    // Half-transparent red as a premultiplied picture holds it: adding it to transparent black leaves it
    // as it is, where blending it as straight alpha would halve it again.
    putPng("ui/glass.png", 8, 8, [](int, int) { return Picture::Rgba{128, 0, 0, 128}; });
    tools::ResourceFileWriter writer;
    writer.add(sheetChunk("glass.png", {spriteRecord("g", 0, 0, 8, 8, 0, 0)}));
    const lang::Ptr<game::SpriteSheet> sheet =
        new game::SpriteSheet(context.ptr(), put("ui/glass.dat", writer).c_str());
    sheet->drawSprite(context.ptr(), "g", 20, 20, {Anchor::TOP, Anchor::LEFT});
    // A pixel well inside the 8 x 8 square at (20, 20). Straight alpha would give a red of about
    // 128 * 128 / 255 = 64, far outside the tolerance of 1 left for rounding.
    const Picture::Rgba pixel = frame().at(24, 24);
    EXPECT_NEAR(pixel[0], 128, 1);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 0);
    EXPECT_NEAR(pixel[3], 128, 1);
}

TEST_F(ResourceDrawingTest, CompositePartsLandWhereTheBoxPutsThem)
{
    putPng("ui/parts.png", 32, 16,
           [](int x, int y) { return x < 10 && y < 10             ? RED
                                     : x >= 16 && x < 20 && y < 6 ? GREEN
                                                                  : CLEAR; });
    tools::ResourceFileWriter writer;
    writer.add(sheetChunk("parts.png",
                          {spriteRecord("A", 0, 0, 10, 10, 5, 5), spriteRecord("B", 16, 0, 4, 6, 0, 0)}));
    const lang::Ptr<game::SpriteSheet> sheet =
        new game::SpriteSheet(context.ptr(), put("ui/parts.dat", writer).c_str());
    const lang::Ptr<game::CompoSprite> composite = new game::CompoSprite();
    // Relative to the composite's origin, A's pivot (5, 5) makes it span -5 to 5 both ways, and B,
    // with pivot (0, 0), spans 10 to 14 across and -8 to -2 down.
    composite->addSprite(0, "A", 0, 0, sheet->getSprite("A"));
    composite->addSprite(1, "B", 10, -8, sheet->getSprite("B"));
    composite->draw(context.ptr(), 100, 100, {Anchor::TOP, Anchor::LEFT});
    const Picture picture = frame();
    // The joint box runs from (-5, -8) to (14, 5), so it is 19 x 13. Anchoring its top left at
    // (100, 100) moves everything by (105, 108): A lands at (100, 103) and B at (115, 100).
    EXPECT_EQ(picture.boxOf(RED), (Picture::Box{100, 103, 10, 10}));
    EXPECT_EQ(picture.boxOf(GREEN), (Picture::Box{115, 100, 4, 6}));
    EXPECT_EQ(picture.drawn(), (Picture::Box{100, 100, 19, 13}));
}

TEST_F(ResourceDrawingTest, GlyphsSitOnTheBaselineTheAnchorGives)
{
    // A is red, 10 x 22 with its baseline 20 down; B is green, 12 x 15 with its baseline 10 down.
    putPng("fonts/font.png", 32, 24,
           [](int x, int y) { return x < 10 && y < 22              ? RED
                                     : x >= 16 && x < 28 && y < 15 ? GREEN
                                                                   : CLEAR; });
    game::FontChunk font;
    font.image = "font.png";
    font.tracking = 1;
    game::FontChunk::Glyph a;
    a.code = 'A';
    a.width = 10;
    a.height = 22;
    a.baseline = 20;
    game::FontChunk::Glyph b;
    b.code = 'B';
    b.x = 16;
    b.width = 12;
    b.height = 15;
    b.baseline = 10;
    font.glyphs.add(a);
    font.glyphs.add(b);
    tools::ResourceFileWriter writer;
    writer.add(font);
    const lang::Ptr<game::BitmapFont> loaded =
        new game::BitmapFont(context.ptr(), put("fonts/FONT_1.dat", writer).c_str());
    struct Case
    {
        Anchor anchor;
        int baseline;
    };
    // The line reaches 20 above the baseline (A) and 5 below it (B, 15 - 10), 25 in all. With y =
    // 60, TOP puts the baseline at 60 + 20, VCENTER at 60 - 12 + 20, BOTTOM at 60 - 5 and BASELINE
    // at 60 itself.
    const Case cases[] = {
        {{Anchor::TOP, Anchor::LEFT}, 80},
        {{Anchor::VCENTER, Anchor::LEFT}, 68},
        {{Anchor::BOTTOM, Anchor::LEFT}, 55},
        {{Anchor::BASELINE, Anchor::LEFT}, 60},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.anchor.vertical);
        clear();
        // The font has no glyph for x. It takes neither width nor tracking, so B starts at 50 + 10
        // + 1 = 61, as it would in "AB".
        loaded->drawString(context.ptr(), "AxB", 50, 60, c.anchor);
        const Picture picture = frame();
        EXPECT_EQ(picture.boxOf(RED), (Picture::Box{50, c.baseline - 20, 10, 22}));
        EXPECT_EQ(picture.boxOf(GREEN), (Picture::Box{61, c.baseline - 10, 12, 15}));
    }
    clear();
    loaded->drawString(context.ptr(), "AB", 100, 60, {Anchor::BASELINE, Anchor::HCENTER});
    // Tracking counts between glyphs but not after the last: 10 + 1 + 12 = 23, half of which
    // rounds down to 11, and 100 - 11 = 89. A trailing unit would make it 88.
    EXPECT_EQ(frame().drawn().left, 89);
}

TEST_F(ResourceDrawingTest, TheRegistryCapturesTheFrameAsASpriteAndClipsLaterDrawing)
{
    putPng("ui/red.png", 16, 8, [](int, int) { return RED; });
    tools::ResourceFileWriter writer;
    writer.add(sheetChunk("red.png", {spriteRecord("s", 0, 0, 10, 7, 0, 0)}));
    const lang::Ptr<game::Resources> resources = new game::Resources(context.ptr());
    resources->createSpriteSheet(put("ui/red.dat", writer).c_str(), false);
    resources->drawSprite("s", 30, 40, {Anchor::TOP, Anchor::LEFT});
    // Nothing presents the frame before this call, so the capture itself has to include the sprite
    // just drawn.
    resources->captureSprite("shot");
    EXPECT_EQ(resources->getSpriteWidth("shot"), WIDTH);
    EXPECT_EQ(resources->getSpriteHeight("shot"), HEIGHT);

    clear();
    resources->drawSprite("shot", 0, 0, {Anchor::TOP, Anchor::LEFT});
    // Red at its old place shows that the capture is neither flipped nor moved when drawn at the
    // origin.
    EXPECT_EQ(frame().boxOf(RED), (Picture::Box{30, 40, 10, 7}));
    // Only the left 34 columns: the clip rectangle cuts the captured sprite.
    clear();
    // Set after the capture and the clear, so it affects only the draw below. Of the red columns
    // 30 to 39, those from 30 to 33 remain, which is the width of 4.
    resources->setClipRect(gr::Rect(0, 0, 34, HEIGHT));
    resources->drawSprite("shot", 0, 0, {Anchor::TOP, Anchor::LEFT});
    EXPECT_EQ(frame().boxOf(RED), (Picture::Box{30, 40, 4, 7}));
}

} // namespace
