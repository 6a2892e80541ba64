/*
 * Draws the toolbox tray from a small page of flat colours and reads the pixels back, so that each
 * colour tells which frame landed where. Render is checked as a whole through pixels and recorded
 * GL calls, and renderBackground alone through the vertices it puts into a batch. The fixture
 * fills the page first, then takes the button sizes from it, then lays out the slots. It also
 * changes the static screen size, which it restores afterwards.
 */
#include "play/toolbox/ToolboxRenderer.h"

#include "gr/GLFunctions.h"
#include "play/toolbox/ToolboxUtils.h"
#include "shell/GameParams.h"
#include "src/play/render/GameGl.h"
#include "world/records/CountedArrayStorage.h"

#include <array>
#include <memory>
#include <vector>

namespace zq
{
namespace
{

using Rgba = test::GlesContext::Rgba;

// The frames do not follow the count in one run. The pairs fit 63 plus the count for 2 and 7, 32
// plus for 8 and 17, 33 plus for 18 and 27, and 34 plus for 28 and 30. Above 30 the frame stays at
// 64, and -1 gives -1.
TEST(ToolboxBadges, CountsMapToTheirBadgeFrames)
{
    struct Case
    {
        int count;
        int frame;
    };
    const Case cases[] = {{0, 50},  {1, 61},  {2, 65},  {7, 70},  {8, 40},  {17, 49}, {18, 51},
                          {27, 60}, {28, 62}, {30, 64}, {31, 64}, {32, 64}, {-1, -1}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(spriteIdFromAmount(c.count), c.frame) << c.count;
    }
}

// A tray of three slots on a 256 x 64 screen, drawn from a UI elements page of flat-coloured frames:
// tiles 20 x 40, an end cap 10 x 40, icons 16 x 16, badges and the button 8 x 8, its symbol 4 x 4.
class ToolboxRendererTest : public test::GameGl
{
protected:
    static constexpr int TileColour = 0x404040ff;
    static constexpr int CapColour = static_cast<int>(0x808080ffu);

    ToolboxRendererTest() : GameGl(256, 64) {}

    void SetUp() override
    {
        GameGl::SetUp();
        // TearDown reads these back by index, so the order of width, height and orientation must
        // match there.
        saved = {GameParams::NativeScreenWidth, GameParams::NativeScreenHeight, GameParams::Orientation};
        GameParams::NativeScreenWidth = 256;
        GameParams::NativeScreenHeight = 64;
        GameParams::Orientation = 0;
        std::vector<std::uint32_t> texels(64 * 64, 0);
        // Frames not set below show the single texel at 60, 60, which lies outside the coloured
        // regions and stays transparent, so an unexpected frame leaves no mark.
        std::vector<Rect> frames(80, Rect{61.0f, 60.0f, 60.0f, 61.0f});
        Region(texels, frames, 75, 0, 0, 20, 40, 0x404040ffu);
        Region(texels, frames, 76, 20, 0, 10, 40, 0x808080ffu);
        Region(texels, frames, 35, 30, 0, 16, 16, 0xff0000ffu);
        Region(texels, frames, 1, 30, 16, 16, 16, 0x00ff00ffu);
        Region(texels, frames, 3, 30, 32, 16, 16, 0x0000ffffu);
        Region(texels, frames, 65, 46, 0, 8, 8, 0xffff00ffu);
        Region(texels, frames, 40, 46, 8, 8, 8, 0x00ffffffu);
        Region(texels, frames, 71, 46, 16, 8, 8, 0xff00ffffu);
        Region(texels, frames, 72, 46, 24, 4, 4, 0xffffffffu);
        test::MakePage(resources->uiElementsPage, 64, 64, texels, frames);
        // Measures the frames, so the page has to be made before this call.
        ToolboxUtils::InitializeButtonSizesFromTextures(*resources);

        test::DrawInPixels(256, 64);
        device.Clear(Color{0.0f, 0.0f, 0.0f, 1.0f});

        // The tray hangs on the point 200, 32 and runs to the left. With an eject length of 150
        // its strip covers x from 50 to 200.
        toolbox.positionX = 200.0f;
        toolbox.positionY = 32.0f;
        toolbox.slotCount = 3;
        toolbox.slots[0] = ToolboxSlot(ItemType::TennisBall, toolbox.getPaddingAroundItems(), 2);
        toolbox.slots[1] = ToolboxSlot(ItemType::Balloon, toolbox.getPaddingAroundItems(), 8);
        toolbox.slots[2] = ToolboxSlot(ItemType::Book, toolbox.getPaddingAroundItems(), 1);
        toolbox.ejectLength = 150.0f;
        // Forgets the calls made during set-up, so the tests count only those of the drawing
        // itself.
        gl.clear();
    }

    void TearDown() override
    {
        resources->uiElementsPage.Unload();
        GameParams::NativeScreenWidth = saved[0];
        GameParams::NativeScreenHeight = saved[1];
        GameParams::Orientation = saved[2];
    }

    // Paints one block of the 64 texel wide sheet and enters it as a frame. A Rect takes its edges
    // in the order bottom, top, left, right, with the bottom at the larger y.
    static void Region(std::vector<std::uint32_t>& texels, std::vector<Rect>& frames, int frame, int x, int y,
                       int w, int h, std::uint32_t colour)
    {
        for (int row = y; row < y + h; ++row)
        {
            for (int column = x; column < x + w; ++column)
            {
                texels[static_cast<size_t>(row * 64 + column)] = colour;
            }
        }
        frames[static_cast<size_t>(frame)] = Rect{static_cast<float>(y + h), static_cast<float>(y),
                                                  static_cast<float>(x), static_cast<float>(x + w)};
    }

    std::array<int, 3> saved{};
    std::unique_ptr<GameResources> resources = std::make_unique<GameResources>();
    GraphicsDevice device;
    Toolbox toolbox;
};

TEST_F(ToolboxRendererTest, TrayShowsTilesIconsAndBadgesInsideTheStripAndTheButtonOverIt)
{
    ToolboxRenderer::Render(nullptr, toolbox, ToolboxRenderState{1.0f, 0.0f}, device, *resources);
    EXPECT_EQ(gl.count("glDrawElements"), 3) << "tray, slots, button";
    // The strip starts at 200 - 150 = 50 and is 150 wide. It clips the slots but not the tray,
    // since the end cap shows at x = 45.
    EXPECT_EQ(gl.calls("glScissor").front(), test::RecordingGL::call("glScissor", 50, 0, 150, 64));

    // The tiles are 40 high around y = 32, so they reach from 12 to 52. The points at y = 14 stay
    // clear of icons, badges and button.
    EXPECT_EQ(surface.pixel(60, 14), (Rgba{64, 64, 64, 255})) << "a tile left of the button";
    EXPECT_EQ(surface.pixel(195, 55), (Rgba{0, 0, 0, 255})) << "above the tray";
    EXPECT_EQ(surface.pixel(45, 30), (Rgba{128, 128, 128, 255})) << "the end cap beyond the tiles";
    EXPECT_EQ(surface.pixel(30, 30), (Rgba{0, 0, 0, 255})) << "nothing beyond the end cap";
    // Icons follow each other at steps of 70: 85, 155 and 225, the last of them to the right of
    // the strip's end at 200.
    EXPECT_EQ(surface.pixel(85, 32), (Rgba{255, 0, 0, 255})) << "the first icon";
    EXPECT_EQ(surface.pixel(155, 32), (Rgba{0, 255, 0, 255})) << "the second icon";
    EXPECT_EQ(surface.pixel(225, 32), (Rgba{0, 0, 0, 255})) << "the third icon lies outside the strip";
    EXPECT_EQ(surface.pixel(74, 45), (Rgba{255, 255, 0, 255})) << "badge 65 for two";
    EXPECT_EQ(surface.pixel(144, 45), (Rgba{0, 255, 255, 255})) << "badge 40 for eight";
    // The button covers 196 to 204 and its symbol 198 to 202, so 197 meets the button alone.
    EXPECT_EQ(surface.pixel(197, 29), (Rgba{255, 0, 255, 255})) << "the button";
    EXPECT_EQ(surface.pixel(200, 32), (Rgba{255, 255, 255, 255})) << "its symbol";

    // Reads the real GL state, since a strip left in place would clip whatever is drawn next.
    GLint box[4] = {0, 0, 0, 0};
    gr::gl().glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[2], 256) << "the previous scissor box is back";
    EXPECT_EQ(gl.calls("glPushMatrix").size(), gl.calls("glPopMatrix").size());
}

// A length of 9 puts the tile between x = 191 and 200, and the end cap joins on at 191.
TEST_F(ToolboxRendererTest, AnEjectShorterThanATileDrawsOnlyAPartialTile)
{
    toolbox.ejectLength = 9.0f;
    ToolboxRenderer::Render(nullptr, toolbox, ToolboxRenderState{1.0f, 0.0f}, device, *resources);
    EXPECT_EQ(surface.pixel(193, 14), (Rgba{64, 64, 64, 255})) << "half a tile";
    EXPECT_EQ(surface.pixel(188, 14), (Rgba{128, 128, 128, 255})) << "the end cap right after it";
}

// The tiles are 20 wide, so each laid tile is 18 wide and samples texels 1 to 19 of the frame.
TEST_F(ToolboxRendererTest, BackgroundTilesRunLeftwardsWithTheLastCutFromTheMiddleOfTheFrame)
{
    struct Quad
    {
        // Positions are measured from the tray's right end at 0, source edges in texels of the
        // page.
        float left;
        float right;
        float sourceLeft;
        float sourceRight;
    };
    struct Case
    {
        float eject;
        std::vector<Quad> quads;
    };
    // A length of 45 is 18 + 18 + 9. The last tile is 9 wide and takes 9 texels around the frame's
    // middle at 10, so 5.5 to 14.5. At 36 the tiles fit exactly and no empty quad is added; zero
    // and negative lengths give none.
    const Case cases[] = {
        {45.0f, {{-18.0f, 0.0f, 1.0f, 19.0f}, {-36.0f, -18.0f, 1.0f, 19.0f}, {-45.0f, -36.0f, 5.5f, 14.5f}}},
        {36.0f, {{-18.0f, 0.0f, 1.0f, 19.0f}, {-36.0f, -18.0f, 1.0f, 19.0f}}},
        {9.0f, {{-9.0f, 0.0f, 5.5f, 14.5f}}},
        {0.0f, {}},
        {-5.0f, {}},
    };
    for (const Case& c : cases)
    {
        // There is room for 16 quads, more than any case needs, so the batch never fills and
        // nothing is drawn early.
        CountedArrayStorage<SpriteVertex, 64> vertices;
        CountedArrayStorage<unsigned short, 96> indices;
        renderBackground(vertices, indices, resources->uiElementsPage, c.eject, device);
        ASSERT_EQ(vertices.count, static_cast<int>(4 * c.quads.size())) << c.eject;
        EXPECT_EQ(indices.count, static_cast<int>(6 * c.quads.size())) << c.eject;
        for (size_t q = 0; q < c.quads.size(); ++q)
        {
            // A quad has four vertices, with the left bottom corner first and the right top corner
            // last. Multiplying u by the page width of 64 turns it back into texels.
            const SpriteVertex& leftBottom = vertices.elements[4 * q];
            const SpriteVertex& rightTop = vertices.elements[4 * q + 3];
            EXPECT_FLOAT_EQ(leftBottom.x, c.quads[q].left) << c.eject << " tile " << q;
            EXPECT_FLOAT_EQ(rightTop.x, c.quads[q].right) << c.eject << " tile " << q;
            EXPECT_FLOAT_EQ(leftBottom.y, -20.0f) << c.eject << " tile " << q;
            EXPECT_FLOAT_EQ(rightTop.y, 20.0f) << c.eject << " tile " << q;
            EXPECT_FLOAT_EQ(leftBottom.u * 64.0f, c.quads[q].sourceLeft) << c.eject << " tile " << q;
            EXPECT_FLOAT_EQ(rightTop.u * 64.0f, c.quads[q].sourceRight) << c.eject << " tile " << q;
        }
    }
    EXPECT_EQ(gl.count("glDrawElements"), 0) << "the caller draws the tiles";
}

TEST_F(ToolboxRendererTest, BackgroundDrawsAFullBatchBeforeTheNextTile)
{
    // Eight vertices and twelve indices hold two quads, so the third tile of a length of 45 finds
    // the batch full. The batch is drawn and emptied before that tile goes in, and the caller has
    // to draw what remains.
    CountedArrayStorage<SpriteVertex, 8> vertices;
    CountedArrayStorage<unsigned short, 12> indices;
    renderBackground(vertices, indices, resources->uiElementsPage, 45.0f, device);
    EXPECT_EQ(gl.count("glDrawElements"), 1) << "the two whole tiles";
    ASSERT_EQ(vertices.count, 4);
    EXPECT_EQ(indices.count, 6);
    EXPECT_FLOAT_EQ(vertices.elements[0].x, -45.0f) << "the cut tile waits in the batch";
}

} // namespace
} // namespace zq
