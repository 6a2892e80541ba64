/*
 * Draws pictures through a recording GL on an off-screen surface and judges the outcome from
 * recorded calls, context statistics, vertices left in the dynamic primitive, and pixels read
 * back. A draw normally just queues vertices in the context's batcher. They reach GL when
 * present() runs or when a later draw cannot join the batch, so tests look at pending() before
 * that point and at drawn() after it. The 2D render state belongs to the context, so a change to
 * it stays in force for the draws that follow.
 */
#include "gr/EGL_Image.h"

#include "EglContextFixture.h"
#include "engine/graphics/img/ImageFixtures.h"
#include "gr/EGL_Palette.h"
#include "gr/GraphicsException.h"
#include "io/IOException.h"
#include "support/ErrorMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using gr::Image;
using gr::Primitive;
using gr::Rect;
using gr::SurfaceFormat;
using gr::VertexFormat;
using test::RecordingGL;

using Calls = std::vector<std::string>;

class EGL_ImageTest : public test::EglContextFixture
{
protected:
    // The expected numbers below depend on this size: clip space x is x / 240 - 1 and y is 1 - y /
    // 160, and pictures starting at x = 480 or y = 320 are off the screen.
    EGL_ImageTest() : EglContextFixture(480, 320) {}

    lang::Ptr<Image> image(int width, int height, SurfaceFormat format = SurfaceFormat::SURFACE_B8G8R8)
    {
        return context->createImage(width, height, 0, format, nullptr);
    }

    // Draws the whole picture at its own size.
    static void drawWhole(Image& picture, float x, float y)
    {
        picture.draw(nullptr, x, y, 0, 0, picture.width(), picture.height(),
                     static_cast<float>(picture.width()), static_cast<float>(picture.height()));
    }

    static VertexFormat texturedFormat()
    {
        // Must match the format the batcher uses for textured rectangles, because drawn() finds
        // the batcher's primitive by asking the context for the same type and format.
        VertexFormat format;
        format.addPosition(VertexFormat::DF_V3_32).addTextureCoordinate(VertexFormat::DF_V2_32);
        return format;
    }

    // The positions or texture coordinates of the six vertices the last textured batch drew.
    std::vector<math::float4> drawn(bool texCoords)
    {
        std::vector<math::float4> values(6);
        // The context hands back the dynamic primitive the last flush filled, so its old vertices
        // can still be read. Call this after present(), since vertices still waiting in the
        // batcher have not been written here yet.
        Primitive* const primitive =
            context->getDynamicPrimitive(Primitive::PRIM_TRI, texturedFormat(), 1, 0);
        if (texCoords)
        {
            primitive->getVertexTextureCoordinates(0, 0, values.data(), 6);
        }
        else
        {
            primitive->getVertexPositions(0, values.data(), 6);
        }
        return values;
    }

    // A rectangle adds six vertices, two triangles of three, so 0 means that the draw was skipped
    // or already flushed and 12 means that two rectangles share a batch.
    int pending() { return context->getBatcher().vertexCount(); }
};

void expectXY(const math::float4& value, float x, float y)
{
    EXPECT_FLOAT_EQ(value.x, x);
    EXPECT_FLOAT_EQ(value.y, y);
}

// ---- Creation

struct SizeCase
{
    int width;
    int height;
    // Expected texture sides: the picture's side rounded up to a power of two, so 100 gives 128
    // and 60 gives 64, while 64 and 1 are powers already and stay as they are.
    int textureWidth;
    int textureHeight;
};

class PowerOfTwo : public EGL_ImageTest, public testing::WithParamInterface<SizeCase>
{
};

TEST_P(PowerOfTwo, TextureHoldsThePictureInItsCorner)
{
    const SizeCase& c = GetParam();
    const lang::Ptr<Image> picture = image(c.width, c.height);
    EXPECT_EQ(picture->width(), c.width);
    EXPECT_EQ(picture->height(), c.height);
    EXPECT_EQ(picture->getTexture()->width(), c.textureWidth);
    EXPECT_EQ(picture->getTexture()->height(), c.textureHeight);
    EXPECT_EQ(context->statistics().imagesCreated, 1u);
    // Image bytes cover just the picture, texture bytes the padding as well. At three bytes a
    // pixel the 100 x 60 case counts 18000 for the image and 24576 for its 128 x 64 texture.
    EXPECT_EQ(context->statistics().imageBytes, static_cast<unsigned int>(c.width * c.height * 3));
    EXPECT_EQ(context->statistics().textureBytes,
              static_cast<unsigned int>(c.textureWidth * c.textureHeight * 3));
}

INSTANTIATE_TEST_SUITE_P(Sizes, PowerOfTwo,
                         testing::Values(SizeCase{100, 60, 128, 64}, SizeCase{64, 64, 64, 64},
                                         SizeCase{65, 1, 128, 1}, SizeCase{1, 1, 1, 1}));

TEST_F(EGL_ImageTest, FormatIsSubstitutedAsForTextures)
{
    // The request names one channel order and the result reports another: picture and texture both
    // carry the substituted format, so callers writing pixels must use picture->format() and not
    // what they asked for.
    const lang::Ptr<Image> picture = image(4, 4, SurfaceFormat::SURFACE_A8R8G8B8);
    EXPECT_EQ(picture->format().type(), SurfaceFormat::SURFACE_A8B8G8R8);
    EXPECT_EQ(picture->getTexture()->format().type(), SurfaceFormat::SURFACE_A8B8G8R8);
    EXPECT_EQ(picture->classId(), gr::ContextObject::CLASSID_IMAGE);
}

TEST_F(EGL_ImageTest, ThePowerOfTwoSizeMustFitTheGl)
{
    GLint maximum = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maximum);
    // One pixel over the limit is rounded up before the check, which is why the message names
    // twice the maximum: with a limit of 4096, a width of 4097 becomes 8192.
    EXPECT_EQ(test::errorOf<gr::GraphicsException>([&] { image(maximum + 1, 1); }),
              "Texture is too large: " + std::to_string(2 * maximum) +
                  "x1, maximum supported size: " + std::to_string(maximum) + "x" + std::to_string(maximum));
    // The size check has to fail before the image is counted.
    EXPECT_EQ(context->statistics().imagesCreated, 0u);
    EXPECT_EQ(image(maximum, 1)->getTexture()->width(), maximum);
}

TEST_F(EGL_ImageTest, AStreamIsDecodedIntoEveryLevel)
{
    // A 4 x 4 R5G6B5 picture with its two smaller levels: 32, 8 and 2 bytes.
    test::PvrFile file;
    file.width = 4;
    file.height = 4;
    // Counts the levels below the full-size one, so three levels are uploaded in total.
    file.mipCount = 2;
    file.flags = 0x13;
    // 42 is 32 + 8 + 2, two bytes for each of the 16, 4 and 1 pixels of the levels.
    file.data = test::Bytes(42, '\x1F');
    test::MemoryStream stream(file.bytes(), "levels.pvr");
    // Drops the calls made so far, so that the uploads counted below come from decoding this
    // stream.
    gl.clear();
    const lang::Ptr<Image> picture = context->createImage(stream, "levels.pvr");
    EXPECT_EQ(picture->format().type(), SurfaceFormat::SURFACE_R5G6B5);
    EXPECT_STREQ(picture->getTexture()->getName().c_str(), "levels.pvr");
    const Calls uploads = gl.calls("glTexSubImage2D");
    ASSERT_EQ(uploads.size(), 3u);
    // The last level, without its data pointer.
    const std::string expected = RecordingGL::call("glTexSubImage2D", GL_TEXTURE_2D, 2, 0, 0, 1, 1, GL_RGB,
                                                   GL_UNSIGNED_SHORT_5_6_5, nullptr);
    // The data address is not known to the test. It is the last argument, so cutting both strings
    // at their last comma compares everything before it.
    EXPECT_EQ(uploads[2].substr(0, uploads[2].rfind(',')), expected.substr(0, expected.rfind(',')));
    EXPECT_EQ(context->statistics().imageBytes, 42u);
    EXPECT_EQ(context->statistics().imagesCreated, 1u);
}

TEST_F(EGL_ImageTest, AFileTheReaderRefusesLeavesNoImage)
{
    test::BmpFile file;
    file.width = 4;
    file.height = 4;
    // Too short on purpose: BMP rows are padded to four bytes, so four rows take at least 16
    // bytes.
    file.pixels = test::Bytes(10, '\0');
    test::MemoryStream stream(file.bytes(), "cut.bmp");
    const std::string error =
        test::errorOf<io::IOException>([&] { context->createImage(stream, "cut.bmp"); });
    EXPECT_NE(error.find("cut short"), std::string::npos) << error;
    // Any texture name generated before the reader failed must have been deleted again. The check
    // also holds if the failure comes before a texture is made.
    EXPECT_EQ(gl.count("glDeleteTextures"), gl.count("glGenTextures"));
}

// ---- Drawing

TEST_F(EGL_ImageTest, TheWholeSourceUsesThePicturesPartOfTheTexture)
{
    // The picture fills 100 of 128 columns and 60 of 64 rows, so its far corner lies at 0.78125,
    // 0.9375 and not at 1, 1. Vertices 0, 1, 2 and 5 are top left, top right, bottom left and
    // bottom right.
    const lang::Ptr<Image> picture = image(100, 60);
    drawWhole(*picture, 0.0f, 0.0f);
    context->present();
    const std::vector<math::float4> uv = drawn(true);
    expectXY(uv[0], 0.0f, 0.0f);
    expectXY(uv[1], 100.0f / 128.0f, 0.0f);
    expectXY(uv[2], 0.0f, 60.0f / 64.0f);
    expectXY(uv[5], 100.0f / 128.0f, 60.0f / 64.0f);
}

TEST_F(EGL_ImageTest, AStretchedEdgeColumnFiltersAgainstItselfAlsoAfterALostContext)
{
    // Shadowing is switched on before the image exists, so that its pixels can be put back after
    // the context is lost in the second round of the loop.
    context->enableTextureShadowing(true);
    // A red left column beside blue ones, on a texture the picture fills: repeating would mix the
    // opposite edge's blue into the left half of the stretched column (the right half meets its blue
    // neighbour, which only a gutter keeps apart).
    std::vector<unsigned char> pixels;
    for (int y = 0; y < 4; ++y)
    {
        for (int x = 0; x < 4; ++x)
        {
            pixels.insert(pixels.end(), {static_cast<unsigned char>(x == 0 ? 255 : 0), 0,
                                         static_cast<unsigned char>(x == 0 ? 0 : 255), 255});
        }
    }
    const lang::Ptr<Image> picture = image(4, 4, SurfaceFormat::SURFACE_A8B8G8R8);
    // The pitch of 16 bytes is four pixels of four bytes, in the picture's own channel order.
    picture->blt(0, 0, pixels.data(), 16, 0, 4, 4, picture->format(), nullptr, SurfaceFormat());
    for (const bool lost : {false, true})
    {
        if (lost)
        {
            context->hibernateContext();
            context->resumeContext();
        }
        // Black wipes out the previous round's red, so the second round cannot pass on leftover
        // pixels.
        context->clear(0xFF000000u, true, false, false);
        // One source column is stretched over 40 pixels, which puts its texel centre at x = 20.
        // The samples at 0, 10 and 19 lie left of it, where linear filtering reaches for the
        // neighbour beyond the picture's edge.
        picture->draw(nullptr, 0.0f, 0.0f, 0, 0, 1, 4, 40.0f, 40.0f);
        context->present();
        for (const int x : {0, 10, 19})
        {
            for (const int y : {0, 20, 39})
            {
                // Drawing counts rows from the top and the surface from the bottom, hence 319 - y
                // on a surface 320 high.
                EXPECT_EQ(surface.pixel(x, 319 - y), (test::GlesContext::Rgba{255, 0, 0, 255}))
                    << x << ", " << y << (lost ? " after a lost context" : "");
            }
        }
    }
}

TEST_F(EGL_ImageTest, TheScreenSizedRectangleSpansClipSpace)
{
    const lang::Ptr<Image> picture = image(16, 16);
    picture->draw(nullptr, 0.0f, 0.0f, 0, 0, 16, 16, 480.0f, 320.0f);
    context->present();
    const std::vector<math::float4> corners = drawn(false);
    expectXY(corners[0], -1.0f, 1.0f);
    expectXY(corners[1], 1.0f, 1.0f);
    expectXY(corners[2], -1.0f, -1.0f);
    expectXY(corners[5], 1.0f, -1.0f);
    // 2D vertices are placed at this small depth, not at 0.
    EXPECT_EQ(corners[0].z, 0.001f);
}

TEST_F(EGL_ImageTest, GivenTextureCoordinatesGoToTheCornersInOrder)
{
    const lang::Ptr<Image> picture = image(16, 16);
    // The order is top left, top right, bottom left, bottom right. The fourth pair shows up at
    // vertex 5, because the two triangles share a diagonal and repeat its corners.
    const math::float2 uv[4] = {math::float2(0.1f, 0.2f), math::float2(0.3f, 0.4f), math::float2(0.5f, 0.6f),
                                math::float2(0.7f, 0.8f)};
    picture->draw(nullptr, 10.0f, 10.0f, 20.0f, 20.0f, uv);
    context->present();
    const std::vector<math::float4> drawnUv = drawn(true);
    expectXY(drawnUv[0], 0.1f, 0.2f);
    expectXY(drawnUv[1], 0.3f, 0.4f);
    expectXY(drawnUv[2], 0.5f, 0.6f);
    expectXY(drawnUv[5], 0.7f, 0.8f);
}

TEST_F(EGL_ImageTest, ImagesOffTheScreenAreSkipped)
{
    const lang::Ptr<Image> picture = image(100, 20);
    // The right edge falls at -101 + 100 = -1, outside the screen. At -99, further down, it falls
    // at 1 and the picture has to be queued.
    drawWhole(*picture, -101.0f, 0.0f);
    drawWhole(*picture, 480.0f, 0.0f);
    drawWhole(*picture, 0.0f, 320.0f);
    drawWhole(*picture, 0.0f, -21.0f);
    EXPECT_EQ(pending(), 0);
    drawWhole(*picture, -99.0f, 0.0f);
    EXPECT_EQ(pending(), 6);
    // Empties the batch, otherwise the six vertices above would still be counted in the mirrored
    // checks.
    context->present();
    // Mirrored, the left edge is the one that must stay on the screen.
    context->getRenderState2D().scale = math::float2(-1.0f, 1.0f);
    drawWhole(*picture, 10.0f, 0.0f);
    EXPECT_EQ(pending(), 0);
    drawWhole(*picture, 0.0f, 0.0f);
    EXPECT_EQ(pending(), 6);
}

TEST_F(EGL_ImageTest, AnyRotationAngleTakesTheTurnAboutThePivot)
{
    const lang::Ptr<Image> picture = image(40, 20);
    gr::RenderState2D& state = context->getRenderState2D();
    // A quarter turn about (10, 0): the axis-aligned path ignores it while the angle is 0.
    state.rotationA = 0.0f;
    state.rotationB = 1.0f;
    state.rotationC = -1.0f;
    state.rotationD = 0.0f;
    state.pivot = math::float2(10.0f, 0.0f);
    drawWhole(*picture, 100.0f, 100.0f);
    context->present();
    expectXY(drawn(false)[1], 140.0f / 240.0f - 1.0f, -100.0f / 160.0f + 1.0f);
    // A non-zero angle merely switches the matrix on; its size does not set the turn. Even 0.0001
    // gives the full quarter turn held in rotationA to rotationD: the corner's offset from the
    // pivot, (30, 0), becomes (0, 30), and the pivot and position are added back.
    state.rotationAngle = 0.0001f;
    drawWhole(*picture, 100.0f, 100.0f);
    context->present();
    // The corner (40, 0) goes to (100 + 10, 100 + 30).
    expectXY(drawn(false)[1], 110.0f / 240.0f - 1.0f, -130.0f / 160.0f + 1.0f);
}

TEST_F(EGL_ImageTest, DrawsOfOneImageUnderOneClipAndAlphaMakeOneBatch)
{
    const lang::Ptr<Image> picture = image(16, 16);
    const lang::Ptr<Image> other = image(16, 16);
    gr::RenderState2D& state = context->getRenderState2D();
    drawWhole(*picture, 0.0f, 0.0f);
    // Rotation does not split a batch, since the turned corners are stored in the vertices
    // themselves. Alpha, clip rectangle and image apply to the batch as a whole, so each of the
    // changes further down starts a new one.
    state.rotationAngle = 0.5f;
    drawWhole(*picture, 100.0f, 50.0f);
    EXPECT_EQ(pending(), 12);
    state.alphaFactor = 0.5f;
    drawWhole(*picture, 0.0f, 0.0f);
    state.clipRect = Rect(0, 0, 200, 200);
    drawWhole(*picture, 0.0f, 0.0f);
    drawWhole(*other, 0.0f, 0.0f);
    context->present();
    // Five rectangles make four batches: the first two together, then one each for the new alpha,
    // the new clip rectangle and the other image.
    EXPECT_EQ(gl.count("glDrawArrays"), 4);
    EXPECT_EQ(context->statistics().texturedRectsRequested, 5u);
    EXPECT_EQ(context->statistics().texturedBatchesFlushed, 4u);
}

struct ShaderCase
{
    // An expected result for one picture format and state alpha. Blending is due when the format
    // has an alpha channel or the factor is below 1; a factor of 1.5 on an opaque picture leaves
    // it off.
    SurfaceFormat::SurfaceFormatType format;
    float alphaFactor;
    bool blends;
};

class ImageShader : public EGL_ImageTest, public testing::WithParamInterface<ShaderCase>
{
};

TEST_P(ImageShader, BlendsForAlphaInThePictureOrTheState)
{
    const lang::Ptr<Image> picture = image(8, 8, GetParam().format);
    context->getRenderState2D().alphaFactor = GetParam().alphaFactor;
    drawWhole(*picture, 0.0f, 0.0f);
    context->present();
    // Reads the state left behind by the flush, so present() has to come first.
    EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, GetParam().blends);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(EGL_State::sm_current.boundTexture[0],
              static_cast<const gr::EGL_Texture*>(picture->getTexture())->textureName());
}

INSTANTIATE_TEST_SUITE_P(Formats, ImageShader,
                         testing::Values(ShaderCase{SurfaceFormat::SURFACE_B8G8R8, 1.0f, false},
                                         ShaderCase{SurfaceFormat::SURFACE_B8G8R8, 1.5f, false},
                                         ShaderCase{SurfaceFormat::SURFACE_B8G8R8, 0.5f, true},
                                         ShaderCase{SurfaceFormat::SURFACE_A8B8G8R8, 1.0f, true}));

TEST_F(EGL_ImageTest, AnImageHeldOnlyByTheBatchIsDrawnBeforeItGoes)
{
    lang::Ptr<Image> picture = image(16, 16);
    // The name must be read while the test still holds the image, as the pointer is cleared below.
    const GLuint name = static_cast<const gr::EGL_Texture*>(picture->getTexture())->textureName();
    drawWhole(*picture, 0.0f, 0.0f);
    // The queued batch now keeps the image alive. Releasing it early would delete a texture that
    // the waiting vertices still need.
    picture = nullptr;
    EXPECT_TRUE(glIsTexture(name));
    gl.clear();
    // A fill does not fit the image's batch: the image is drawn, then released.
    context->fillRect2D(0xFFFFFFFF, 0, 0, 1, 1);
    const Calls calls = gl.calls();
    const auto draw =
        std::find(calls.begin(), calls.end(), RecordingGL::call("glDrawArrays", GL_TRIANGLES, 0, 6));
    const auto deletion =
        std::find_if(calls.begin(), calls.end(),
                     [](const std::string& call) { return call.rfind("glDeleteTextures", 0) == 0; });
    ASSERT_NE(draw, calls.end());
    ASSERT_NE(deletion, calls.end());
    // Comparing positions in the call list proves the order: deleting first would draw from a
    // texture that is gone.
    EXPECT_LT(draw - calls.begin(), deletion - calls.begin());
    EXPECT_FALSE(context->getBatcher().getImage());
}

TEST_F(EGL_ImageTest, AnImageOutlivingItsContextNoLongerDraws)
{
    const lang::Ptr<Image> picture = image(16, 16);
    // The image is still referenced but its context is gone, so the draw has to return without
    // issuing a GL draw call.
    context = nullptr;
    drawWhole(*picture, 0.0f, 0.0f);
    EXPECT_EQ(gl.count("glDrawArrays"), 0);
}

// ---- Palettes

TEST_F(EGL_ImageTest, PaletteEntriesGoInAndOutConverted)
{
    const lang::Ptr<gr::Palette> palette = context->createPalette(8);
    EXPECT_EQ(palette->entries(), 8);
    EXPECT_EQ(palette->classId(), gr::ContextObject::CLASSID_PALETTE);
    const unsigned int argb[3] = {0xFF102030, 0x80405060, 0x00708090};
    palette->setEntries(2, argb, SurfaceFormat::SURFACE_A8R8G8B8, 3);
    // The fourth element is a marker: reading three entries must leave it untouched.
    unsigned int back[4] = {0, 0, 0, 0xDEADBEEF};
    palette->getEntries(2, back, SurfaceFormat::SURFACE_A8R8G8B8, 3);
    EXPECT_EQ(back[0], argb[0]);
    EXPECT_EQ(back[1], argb[1]);
    EXPECT_EQ(back[2], argb[2]);
    EXPECT_EQ(back[3], 0xDEADBEEFu);
    // Entry 3 as red, green, blue and alpha bytes.
    unsigned char abgr[4];
    // Entry 3 is argb[1], 0x80405060, because writing started at entry 2. Its red 0x40 comes first
    // in memory, its blue 0x60 third and its alpha 0x80 last.
    palette->getEntries(3, abgr, SurfaceFormat::SURFACE_A8B8G8R8, 1);
    EXPECT_EQ(abgr[0], 0x40);
    EXPECT_EQ(abgr[2], 0x60);
    EXPECT_EQ(abgr[3], 0x80);
    EXPECT_EQ(static_cast<gr::EGL_Palette&>(*palette).format().type(), SurfaceFormat::SURFACE_A8R8G8B8);
}

} // namespace
