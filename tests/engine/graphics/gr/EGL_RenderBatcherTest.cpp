/*
 * Draws 2D shapes through the context and checks how they are gathered into batches. A shape
 * becomes vertices under the 2D state of that moment and waits in the batcher until a shape that
 * cannot join it, a change of context state or present() draws the batch. The tests look at the
 * count of pending vertices, the GL calls logged in gl, and vertices read back from the dynamic
 * primitives. The log runs on until gl.clear(), so the place of that call decides what a check
 * sees.
 */
#include "gr/EGL_RenderBatcher.h"

#include "EglContextFixture.h"
#include "MathPrinters.h"
#include "gr/Image.h"
#include "gr/Shader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

using gr::Primitive;
using gr::Rect;
using gr::SurfaceFormat;
using gr::VertexFormat;
using test::RecordingGL;

using Calls = std::vector<std::string>;

// Colours are ARGB with alpha in the top byte: at full alpha factor FF needs no blending and 80
// does, so the two use different shaders.
const unsigned int OPAQUE_RED = 0xFFFF0000;
const unsigned int TRANSLUCENT_BLUE = 0x800000FF;

// A 480 x 320 screen, as the game's smallest.
class EGL_RenderBatcherTest : public test::EglContextFixture
{
protected:
    EGL_RenderBatcherTest() : EglContextFixture(480, 320) {}

    gr::EGL_RenderBatcher& batcher() { return context->getBatcher(); }
    gr::RenderState2D& state() { return context->getRenderState2D(); }

    // Draw calls made since the log was cleared.
    std::vector<std::string> draws() const { return gl.calls("glDrawArrays"); }

    // The positions the last batch of the type and format drew, read back from the context's pool.
    std::vector<math::float4> drawnPositions(Primitive::PrimType type, const VertexFormat& format, int count)
    {
        std::vector<math::float4> positions(static_cast<size_t>(count));
        context->getDynamicPrimitive(type, format, 1, 0)->getVertexPositions(0, positions.data(), count);
        return positions;
    }

    // Has to match the layout of coloured fills, as the format selects which pooled primitive is
    // read back; textured rectangles use another one.
    static VertexFormat colouredFormat()
    {
        VertexFormat format;
        format.addPosition(VertexFormat::DF_V3_32).addDiffuse(VertexFormat::DF_V4_8);
        return format;
    }
};

void expectPoint(const math::float4& point, float x, float y)
{
    EXPECT_FLOAT_EQ(point.x, x);
    EXPECT_FLOAT_EQ(point.y, y);
    EXPECT_EQ(point.z, 0.001f);
}

// ---- Mapping and visibility

TEST_F(EGL_RenderBatcherTest, RectangleCornersSpanClipSpace)
{
    // Columns 0 to 480 become -1 to 1; y is flipped, so row 0 becomes 1 and row 320 becomes -1.
    context->fillRect2D(OPAQUE_RED, 0, 0, 480, 320);
    EXPECT_EQ(batcher().vertexCount(), 6);
    context->present();
    const std::vector<math::float4> corners = drawnPositions(Primitive::PRIM_TRI, colouredFormat(), 6);
    // Two triangles of the corners 0, 1, 2 and 2, 1, 3.
    expectPoint(corners[0], -1.0f, 1.0f);
    expectPoint(corners[1], 1.0f, 1.0f);
    expectPoint(corners[2], -1.0f, -1.0f);
    expectPoint(corners[3], -1.0f, -1.0f);
    expectPoint(corners[4], 1.0f, 1.0f);
    expectPoint(corners[5], 1.0f, -1.0f);
    EXPECT_EQ(draws(), Calls{RecordingGL::call("glDrawArrays", GL_TRIANGLES, 0, 6)});
}

TEST_F(EGL_RenderBatcherTest, ShapesAreRotatedAboutThePivotTranslatedAndScaled)
{
    // A quarter turn about (10, 0), moved by (100, 50), at half scale.
    state().rotationA = 0.0f;
    state().rotationB = 1.0f;
    state().rotationC = -1.0f;
    state().rotationD = 0.0f;
    // The pivot is relative to the rectangle's own top left corner: the corner (40, 0) lies (30,
    // 0) from it, which the quarter turn makes (0, 30).
    state().pivot = math::float2(10.0f, 0.0f);
    state().translation = math::float2(100.0f, 50.0f);
    // Scale comes last and covers the translation too: (130, 110) becomes pixel (65, 55), and 65 /
    // 240 - 1 equals 130 / 480 - 1.
    state().scale = math::float2(0.5f, 0.5f);
    context->fillRect2D(OPAQUE_RED, 20, 30, 40, 20);
    context->present();
    const std::vector<math::float4> corners = drawnPositions(Primitive::PRIM_TRI, colouredFormat(), 6);
    // The corner (40, 0): X = 20 + 10 + 100 + 0 * 30 - 1 * 0 = 130, Y = 30 + 0 + 50 + 1 * 30 = 110.
    expectPoint(corners[1], 130.0f / 480.0f - 1.0f, -110.0f / 320.0f + 1.0f);
}

TEST_F(EGL_RenderBatcherTest, ShapesWhollyOffTheScreenAddAndFlushNothing)
{
    context->fillRect2D(OPAQUE_RED, 10, 10, 10, 10);
    gl.clear();
    // Another shader would flush the pending fill, were the shape drawn.
    context->fillRect2D(TRANSLUCENT_BLUE, -50, 10, 40, 10);
    // Row 330 is below the last row, 319. The first circle ends at x = -80, the second starts at
    // 580, and the line ends at -1.
    context->fillRect2D(TRANSLUCENT_BLUE, 10, 330, 40, 10);
    context->fillCircle2D(TRANSLUCENT_BLUE, -100, 100, 20);
    context->drawCircle2D(TRANSLUCENT_BLUE, 600, 100, 20, 1);
    context->drawLine2D(TRANSLUCENT_BLUE, -10, 5, -1, 5, 1);
    EXPECT_EQ(batcher().vertexCount(), 6);
    EXPECT_EQ(draws(), Calls{});
    // Touching the left edge from inside is drawn.
    context->fillRect2D(TRANSLUCENT_BLUE, -40, 10, 41, 10);
    // The rectangle reaches from -40 to 1, one column into the screen. Its shader differs from the
    // pending fill's, so the red batch is drawn and 6 new vertices wait.
    EXPECT_EQ(draws().size(), 1u);
    EXPECT_EQ(batcher().vertexCount(), 6);
}

TEST_F(EGL_RenderBatcherTest, AZeroLengthLineDrawsNothing)
{
    context->drawLine2D(OPAQUE_RED, 10, 10, 10, 10, 3);
    EXPECT_EQ(batcher().vertexCount(), 0);
    EXPECT_FALSE(batcher().getImage());
}

// ---- Batching

TEST_F(EGL_RenderBatcherTest, FillsOfOneShaderShareABatch)
{
    context->fillRect2D(TRANSLUCENT_BLUE, 0, 0, 10, 10);
    context->fillRect2D(TRANSLUCENT_BLUE, 100, 100, 10, 10);
    EXPECT_EQ(batcher().vertexCount(), 12);
    context->present();
    EXPECT_EQ(draws(), Calls{RecordingGL::call("glDrawArrays", GL_TRIANGLES, 0, 12)});
    EXPECT_TRUE(glIsEnabled(GL_BLEND));

    gl.clear();
    // Opaque and translucent fills differ in blending, so the second shape draws the first. Both
    // draws start at vertex 0 instead of running on from 6.
    context->fillRect2D(OPAQUE_RED, 0, 0, 10, 10);
    context->fillRect2D(TRANSLUCENT_BLUE, 100, 100, 10, 10);
    context->present();
    EXPECT_EQ(draws(), (Calls{RecordingGL::call("glDrawArrays", GL_TRIANGLES, 0, 6),
                              RecordingGL::call("glDrawArrays", GL_TRIANGLES, 0, 6)}));
}

TEST_F(EGL_RenderBatcherTest, AnOpaqueColourUnderAnAlphaFactorBelowOneBlends)
{
    state().alphaFactor = 0.99f;
    context->fillRect2D(OPAQUE_RED, 0, 0, 10, 10);
    context->present();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    // Back at exactly 1, the same colour has to turn blending off again; the choice is not kept
    // from the batch before.
    state().alphaFactor = 1.0f;
    context->fillRect2D(OPAQUE_RED, 0, 0, 10, 10);
    context->present();
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(EGL_RenderBatcherTest, LinesOfOtherWidthsAndOtherShapesNeverShareABatch)
{
    // Each line adds 2 vertices. The two of width 1 can share a batch, as the width is GL state
    // that holds for a whole draw call.
    context->drawLine2D(OPAQUE_RED, 0, 10, 100, 10, 1);
    context->drawLine2D(OPAQUE_RED, 0, 20, 100, 20, 1);
    EXPECT_EQ(batcher().vertexCount(), 4);
    context->drawLine2D(OPAQUE_RED, 0, 30, 100, 30, 2);
    context->fillRect2D(OPAQUE_RED, 0, 40, 100, 10);
    // Equal in width to the line before the fill, but the fill has already drawn that batch.
    // Joining the two would change the drawing order.
    context->drawLine2D(OPAQUE_RED, 0, 50, 100, 50, 2);
    context->present();
    EXPECT_EQ(draws(), (Calls{RecordingGL::call("glDrawArrays", GL_LINES, 0, 4),
                              RecordingGL::call("glDrawArrays", GL_LINES, 0, 2),
                              RecordingGL::call("glDrawArrays", GL_TRIANGLES, 0, 6),
                              RecordingGL::call("glDrawArrays", GL_LINES, 0, 2)}));
}

TEST_F(EGL_RenderBatcherTest, AClipRectangleOrAlphaFactorOfItsOwnStartsABatch)
{
    context->fillRect2D(TRANSLUCENT_BLUE, 0, 0, 10, 10);
    state().clipRect = Rect(0, 0, 100, 100);
    context->fillRect2D(TRANSLUCENT_BLUE, 0, 0, 10, 10);
    state().alphaFactor = 0.5f;
    context->fillRect2D(TRANSLUCENT_BLUE, 0, 0, 10, 10);
    // The rest of the state is already in the vertices.
    state().translation = math::float2(5.0f, 5.0f);
    state().scale = math::float2(2.0f, 2.0f);
    context->fillRect2D(TRANSLUCENT_BLUE, 0, 0, 10, 10);
    context->present();
    // The fourth fill joins the third. Two scissor calls serve three batches, as the last two have
    // equal rectangles. GL counts rows from the bottom: 320 - 100 = 220, and for the default
    // rectangle 320 - 32000 = -31680.
    EXPECT_EQ(draws().size(), 3u);
    // Each batch is clipped by its own rectangle: the first by the default one, the others by theirs.
    EXPECT_EQ(gl.calls("glScissor"), (Calls{RecordingGL::call("glScissor", -32000, -31680, 64000, 64000),
                                            RecordingGL::call("glScissor", 0, 220, 100, 100)}));
}

TEST_F(EGL_RenderBatcherTest, ABatchKeepsTheStateOfItsFirstItem)
{
    state().clipRect = Rect(0, 0, 50, 50);
    context->fillRect2D(TRANSLUCENT_BLUE, 0, 0, 10, 10);
    // Changing the record in place neither flushes nor changes the open batch.
    state().clipRect = Rect(0, 0, 60, 60);
    context->setRenderState2D(state());
    // This call leaves the 2D record's own rectangle alone: the last fill below is clipped to 60 x
    // 60, not to this one.
    context->setClipRect(Rect(1, 1, 2, 2));
    EXPECT_EQ(draws(), Calls{});
    context->getBatcher().flush();
    // The box starts at row 320 - 50 = 270, so the batch uses the rectangle it was opened with,
    // not the present 60.
    EXPECT_EQ(gl.calls("glScissor").back(), RecordingGL::call("glScissor", 0, 270, 50, 50));
    // The next item opens a batch with the state of the moment.
    context->fillRect2D(TRANSLUCENT_BLUE, 0, 0, 10, 10);
    context->present();
    EXPECT_EQ(gl.calls("glScissor").back(), RecordingGL::call("glScissor", 0, 260, 60, 60));
}

TEST_F(EGL_RenderBatcherTest, StateChangesOfTheContextDrawThePendingBatchFirst)
{
    // Each entry runs against a fresh pending fill. The clear() entry has every flag off and still
    // has to draw the batch.
    const std::vector<std::function<void()>> changes = {
        [&] { context->setViewport(Rect(0, 0, 480, 320)); },
        [&] { context->setRenderTarget(nullptr); },
        [&] { context->clear(0, false, false, false); },
        [&] { lang::Ptr<gr::Image>(context->capture(static_cast<gr::Image*>(nullptr))); },
        [&] { context->flipWindingOrder(); },
        [&] { context->present(); },
    };
    for (size_t i = 0; i < changes.size(); ++i)
    {
        context->fillRect2D(OPAQUE_RED, 0, 0, 10, 10);
        gl.clear();
        changes[i]();
        EXPECT_EQ(draws().size(), 1u) << i;
        EXPECT_EQ(batcher().vertexCount(), 0) << i;
    }
}

TEST_F(EGL_RenderBatcherTest, AShaderDrawnOutsideTheBatcherDrawsThePendingBatchFirst)
{
    context->fillRect2D(OPAQUE_RED, 0, 0, 10, 10);
    // Made before the log is cleared; the draw expected after begin() also shows that creating a
    // shader leaves the batch pending.
    const lang::Ptr<gr::Shader> shader = context->createShader("unlit-plain", 0);
    gl.clear();
    shader->begin();
    EXPECT_EQ(draws().size(), 1u);
}

TEST_F(EGL_RenderBatcherTest, ResetAndDestructionDropThePendingBatch)
{
    context->fillRect2D(OPAQUE_RED, 0, 0, 10, 10);
    batcher().reset();
    context->present();
    // The log is not cleared in this test, so each check covers the whole run up to it.
    EXPECT_EQ(draws(), Calls{});
    batcher().enableFlushing(false);
    context->fillRect2D(OPAQUE_RED, 0, 0, 10, 10);
    context->present();
    EXPECT_EQ(draws(), Calls{});
    batcher().enableFlushing(true);
    context->fillRect2D(OPAQUE_RED, 0, 0, 10, 10);
    // Lets go of the context while a fill is pending. Flushing is on again, so a draw during
    // destruction would show in the log.
    context = nullptr;
    EXPECT_EQ(draws(), Calls{});
}

// ---- Lines and circles

struct LineCase
{
    // Offset of the end from the start at (10, 10), not a position.
    int x1;
    int y1;
    int width;
    math::float2 scale;
    float glWidth;
};

class LineWidth : public EGL_RenderBatcherTest, public testing::WithParamInterface<LineCase>
{
};

TEST_P(LineWidth, FollowsTheScaleAcrossTheLine)
{
    const LineCase& c = GetParam();
    // The cache starts at GL's width of 1: another width makes every width show.
    EGL_State::setLineWidth(7.0f);
    state().scale = c.scale;
    context->drawLine2D(OPAQUE_RED, 10, 10, 10 + c.x1, 10 + c.y1, c.width);
    // Drops the call with 7 and anything drawLine2D() sent: the line's width has to go out with
    // the flush.
    gl.clear();
    context->present();
    EXPECT_EQ(gl.calls("glLineWidth"), Calls{RecordingGL::call("glLineWidth", c.glWidth)});
}

// The scale across the line counts: a horizontal line takes the y scale, 3 * 2 = 6, and a vertical
// one the x scale, 3 * 1 = 3. A result of 0.5 is raised to 1. The slanted line gives 13, between
// the 10 and 20 of either scale alone.
INSTANTIATE_TEST_SUITE_P(Lines, LineWidth,
                         testing::Values(LineCase{100, 0, 3, math::float2(1.0f, 2.0f), 6.0f},
                                         LineCase{0, 100, 3, math::float2(1.0f, 2.0f), 3.0f},
                                         LineCase{100, 0, 1, math::float2(0.5f, 0.5f), 1.0f},
                                         LineCase{30, 40, 10, math::float2(1.0f, 2.0f), 13.0f}));

TEST_F(EGL_RenderBatcherTest, CirclesAreChordsAndWedgesInOneBatch)
{
    context->fillCircle2D(OPAQUE_RED, 240, 160, 50);
    // That is 32 wedges of 3 vertices; the outline below has 32 chords of 2, which makes 64.
    EXPECT_EQ(batcher().vertexCount(), 96);
    context->present();
    EXPECT_EQ(draws(), Calls{RecordingGL::call("glDrawArrays", GL_TRIANGLES, 0, 96)});
    // The first wedge: its start point right of the centre, the centre, its middle below the start.
    const std::vector<math::float4> wedge = drawnPositions(Primitive::PRIM_TRI, colouredFormat(), 3);
    expectPoint(wedge[0], 290.0f / 240.0f - 1.0f, 0.0f);
    expectPoint(wedge[1], 0.0f, 0.0f);
    EXPECT_LT(wedge[2].y, 0.0f);

    EGL_State::setLineWidth(7.0f);
    gl.clear();
    // An outline's width goes to GL as it is, 0 included.
    context->drawCircle2D(OPAQUE_RED, 240, 160, 50, 0);
    EXPECT_EQ(batcher().vertexCount(), 64);
    context->present();
    EXPECT_EQ(draws(), Calls{RecordingGL::call("glDrawArrays", GL_LINES, 0, 64)});
    // Unlike a line, whose width of 0.5 is raised to 1 in the cases above.
    EXPECT_EQ(gl.calls("glLineWidth"), Calls{RecordingGL::call("glLineWidth", 0.0f)});
}

// ---- Textured rectangles

TEST_F(EGL_RenderBatcherTest, TexturizedRectanglesRepeatAPatternFixedToTheScreen)
{
    const lang::Ptr<gr::Image> image =
        context->createImage(48, 32, 0, SurfaceFormat::SURFACE_B8G8R8, nullptr);
    state().translation = math::float2(8.0f, 0.0f);
    // Tiles of 24 x 16 pixels, moved by (4, 2).
    context->texturizeRect2D(image.ptr(), math::float4(24.0f, 16.0f, 4.0f, 2.0f), 16, 8, 48, 16);
    EXPECT_EQ(context->statistics().texturedRectsRequested, 1u);
    context->present();
    EXPECT_EQ(context->statistics().texturedBatchesFlushed, 1u);
    VertexFormat format;
    format.addPosition(VertexFormat::DF_V3_32).addTextureCoordinate(VertexFormat::DF_V2_32);
    math::float4 texCoords[6];
    context->getDynamicPrimitive(Primitive::PRIM_TRI, format, 1, 0)
        ->getVertexTextureCoordinates(0, 0, texCoords, 6);
    // The image fills 48 / 64 of its texture's width: a tile spans 1 / (0.75 * 24) per pixel.
    EXPECT_FLOAT_EQ(texCoords[0].x, (16.0f + 8.0f + 4.0f) / 18.0f);
    // Screen position, translation and pattern offset are added up: 28 / 18 is about 1.56 across,
    // 10 / 16 = 0.625 down. Neighbouring rectangles therefore continue one pattern, and values
    // above 1 need a repeating texture.
    EXPECT_FLOAT_EQ(texCoords[0].y, (8.0f + 2.0f) / 16.0f);
    EXPECT_FLOAT_EQ(texCoords[5].x, (16.0f + 8.0f + 48.0f + 4.0f) / 18.0f);
    EXPECT_FLOAT_EQ(texCoords[5].y, (8.0f + 16.0f + 2.0f) / 16.0f);
}

TEST_F(EGL_RenderBatcherTest, TexturizedRectanglesRepeatAnImageThatOtherwiseClamps)
{
    // Red left, blue right, filling its texture.
    const unsigned char pixels[16] = {255, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0, 255, 0, 0, 255, 255};
    const lang::Ptr<gr::Image> image =
        context->createImage(2, 2, 0, SurfaceFormat::SURFACE_A8B8G8R8, nullptr);
    image->blt(0, 0, pixels, 8, 0, 2, 2, image->format(), nullptr, SurfaceFormat());
    context->clear(0xFF000000u, true, false, false);
    // Tiles of 16 x 8 pixels along the top row; the image's left column drawn stretched below.
    context->texturizeRect2D(image.ptr(), math::float4(16.0f, 8.0f, 0.0f, 0.0f), 0, 0, 64, 8);
    image->draw(context.ptr(), 0.0f, 100.0f, 0, 0, 1, 2, 40.0f, 40.0f);
    context->present();
    // Pixel rows count from the bottom, so this is row 3 from the top. Column 20 is 4 pixels into
    // the second tile, a quarter of its width and in the red half; a clamped texture would show
    // blue here.
    const test::GlesContext::Rgba secondTile = surface.pixel(20, 316);
    EXPECT_GT(secondTile[0], 200) << "the second tile starts red again";
    EXPECT_LT(secondTile[2], 40);
    // Row 120 lies in the stretched image, which starts at row 100 and is 40 high. Exact red is
    // required at its left edge, where a filtered repeating texture would mix in blue from the
    // right.
    EXPECT_EQ(surface.pixel(0, 319 - 120), (test::GlesContext::Rgba{255, 0, 0, 255}))
        << "the image clamps again after the pattern";
}

} // namespace
