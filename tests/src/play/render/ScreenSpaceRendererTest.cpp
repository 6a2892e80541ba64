/*
 * Checks the quads drawn in window pixels with y pointing up: plain ones, ones with a given state
 * and textured ones. Most positions are read back as boxes whose rows count from the top, so a
 * quad's top edge at y becomes box row 64 - y. The device's viewport and the global
 * GameParams::Orientation decide the projection, and the overload that takes only a rectangle
 * relies on the GL state already set.
 */
#include "play/render/ScreenSpaceRenderer.h"

#include "GameGl.h"
#include "gr/GLFunctions.h"
#include "play/render/GraphicsDevice.h"
#include "shell/GameParams.h"
#include "support/Picture.h"

#include <cstdlib>

namespace zq
{
namespace
{

using test::Picture;
using Rgba = test::GlesContext::Rgba;

const Rgba RedPixel{255, 0, 0, 255};
const Rgba GreenPixel{0, 255, 0, 255};

// A 64 x 64 window adopted by the device, so that its viewport covers the surface.
class ScreenSpaceRendererTest : public test::GameGl
{
protected:
    void SetUp() override
    {
        GameGl::SetUp();
        // Zero means success. The assertion stops the set-up here, since without the frame buffer
        // the device has no viewport to project onto.
        ASSERT_EQ(device.CreateFrameBuffer(GraphicsDevice::FrameBuffer::Window(64, 64, 1.0f)), 0);
        gl.clear();
    }

    // Orientation is static and outlives the fixture; left at 3 by the orientation test, it would
    // turn the quads of whichever test ran next.
    void TearDown() override { GameParams::Orientation = 0; }

    static GraphicsState State(const Color& color)
    {
        return GraphicsState{color, false, false, BlendingType::Opaque};
    }

    GraphicsDevice device;
};

TEST_F(ScreenSpaceRendererTest, QuadsInPixelsOfTheViewportWhateverTheMatricesHeld)
{
    const gr::GLFunctions& g = gr::gl();
    // Both matrices are spoiled on purpose. Unless RenderQuad replaces them, the quad would be
    // shrunk by the 1000-unit projection and shifted by 100.
    g.glMatrixMode(GL_PROJECTION);
    g.glOrthof(0.0f, 1000.0f, 0.0f, 1000.0f, -1.0f, 1.0f);
    g.glMatrixMode(GL_MODELVIEW);
    g.glTranslatef(100.0f, 0.0f, 0.0f);
    ScreenSpaceRenderer::RenderQuad(Rect{40.0f, 20.0f, 10.0f, 30.0f}, State(Color{1.0f, 0.0f, 0.0f, 1.0f}),
                                    device);
    // The second quad would land elsewhere if its projection compounded on the first one's.
    ScreenSpaceRenderer::RenderQuad(Rect{60.0f, 50.0f, 40.0f, 60.0f}, State(Color{0.0f, 1.0f, 0.0f, 1.0f}),
                                    device);
    const Picture frame = Picture::fromFrame(64, 64);
    // The first quad has top 40, bottom 20, left 10 and right 30, so its box starts at row 64 - 40
    // = 24 and is 20 by 20. The second has its top at 60, which gives row 4, and is 20 by 10.
    EXPECT_EQ(frame.boxOf(RedPixel), (Picture::Box{10, 24, 20, 20}));
    EXPECT_EQ(frame.boxOf(GreenPixel), (Picture::Box{40, 4, 20, 10}));
}

TEST_F(ScreenSpaceRendererTest, OrientationTurnsTheProjectionAsTheWorldRenderersDoes)
{
    struct Case
    {
        int orientation;
        Picture::Box box;
    };
    // The quad over the bottom-left quarter of the viewport.
    const Case cases[] = {
        {0, {0, 32, 32, 32}},
        {1, {0, 0, 32, 32}},
        {2, {32, 0, 32, 32}},
        {3, {32, 32, 32, 32}},
    };
    for (const Case& c : cases)
    {
        // Without clearing, the red of the previous orientation would widen the box.
        gr::gl().glClear(GL_COLOR_BUFFER_BIT);
        GameParams::Orientation = c.orientation;
        ScreenSpaceRenderer::RenderQuad(Rect{32.0f, 0.0f, 0.0f, 32.0f}, State(Color{1.0f, 0.0f, 0.0f, 1.0f}),
                                        device);
        EXPECT_EQ(Picture::fromFrame(64, 64).boxOf(RedPixel), c.box) << c.orientation;
    }
}

TEST_F(ScreenSpaceRendererTest, TexturedQuadShowsTheSourceOverTheTextureSize)
{
    test::DrawInPixels(64, 64);
    Texture texture;
    test::MakeQuadrantTexture(texture, 16);
    // Its left top corner takes the source's: texture row 0 at the top.
    ScreenSpaceRenderer::RenderQuad(Rect{48.0f, 16.0f, 16.0f, 48.0f}, Rect{0.0f, 16.0f, 0.0f, 16.0f}, texture,
                                    device, BlendingType::Opaque, Color{1.0f, 1.0f, 1.0f, 1.0f});
    // Surface pixels count y from the bottom, so y = 44 lies in the quad's upper half and shows
    // the texture's first rows.
    EXPECT_EQ(surface.pixel(20, 44), RedPixel);
    EXPECT_EQ(surface.pixel(44, 44), GreenPixel);
    EXPECT_EQ(surface.pixel(20, 20), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(surface.pixel(44, 20), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(gl.calls("glTexEnvi").front(),
              test::RecordingGL::call("glTexEnvi", GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE));

    // One quadrant's source at its own size, at half strength over black.
    gr::gl().glClear(GL_COLOR_BUFFER_BIT);
    // This overload takes only the left top corner and gets its size from the source. The source
    // from 8 to 16 each way is the white quadrant, so the quad is 8 by 8 with its top at y = 40,
    // which is box row 24.
    ScreenSpaceRenderer::RenderQuad(Vec2{4.0f, 40.0f}, Rect{8.0f, 16.0f, 8.0f, 16.0f}, texture, device,
                                    BlendingType::PremultipliedAlpha, 0.5f);
    const Picture frame = Picture::fromFrame(64, 64);
    EXPECT_EQ(frame.drawn(), (Picture::Box{4, 24, 8, 8}));
    const Rgba half = surface.pixel(8, 36);
    for (const int channel : {0, 1, 2, 3})
    {
        // Half of 255 is 127.5, so rounding may give 127 or 128. Alpha is checked too, because
        // with premultiplied colour the strength must scale all four channels alike.
        EXPECT_LE(std::abs(half[channel] - 128), 1) << "channel " << channel << " of a white texel";
    }

    gr::gl().glClear(GL_COLOR_BUFFER_BIT);
    ScreenSpaceRenderer::RenderQuad(Rect{48.0f, 16.0f, 16.0f, 48.0f}, Rect{0.0f, 16.0f, 0.0f, 16.0f},
                                    Texture(), device, BlendingType::Opaque, Color{1.0f, 1.0f, 1.0f, 1.0f});
    EXPECT_EQ(Picture::fromFrame(64, 64).drawn().width, 0) << "nothing for an empty texture";
    texture.Unload();
}

TEST_F(ScreenSpaceRendererTest, PlainQuadUsesTheCurrentState)
{
    test::DrawInPixels(64, 64);
    // No state is passed to the call below, so the colour set here must be the one that shows.
    gr::gl().glColor4ub(0, 255, 0, 255);
    ScreenSpaceRenderer::RenderQuad(Rect{10.0f, 2.0f, 4.0f, 12.0f});
    EXPECT_EQ(Picture::fromFrame(64, 64).boxOf(GreenPixel), (Picture::Box{4, 54, 8, 8}));
}

} // namespace
} // namespace zq
