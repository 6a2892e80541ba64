/*
 * Checks the corners, texture coordinates and indices that the sprite quad builders append, and
 * then the pixels that whole batches leave on a GL surface. The first group works on plain arrays
 * and a hand-filled page, so it needs no context. The second builds a real page, adds a quad,
 * renders it and reads the framebuffer back. Builders append at the current vertex count, so a
 * case that looks at the first four vertices again sets that count to zero before its next call.
 */
#include "play/render/SpriteRenderer.h"

#include "GameGl.h"
#include "play/render/GraphicsDevice.h"
#include "world/base/math/GameMath.h"
#include "world/records/CountedArrayStorage.h"

#include <memory>

namespace zq
{
namespace
{

using Vertices = CountedArrayStorage<SpriteVertex, 64>;
using Indices = CountedArrayStorage<unsigned short, 96>;

// A page of one 30 x 40 frame at (10, 20) on a 100 x 200 sheet, without a GL texture.
class SpriteQuads : public ::testing::Test
{
protected:
    SpriteQuads()
    {
        // The sheet size turns pixel edges into texture coordinates: column 10 of 100 gives u 0.1
        // and row 60 of 200 gives v 0.3.
        page->texture.width = 100;
        page->texture.height = 200;
        // The edges come as first y, second y, left, right, so the width is 40 - 10 = 30 and the
        // height 60 - 20 = 40.
        page->frames.elements[0] = Frame{Rect{60.0f, 20.0f, 10.0f, 40.0f}};
        page->frames.count = 1;
    }

    // Reads the first four vertices whatever the count is, in the order left-bottom, right-bottom,
    // left-top, right-top.
    void ExpectCorners(float left, float right, float bottom, float top) const
    {
        const SpriteVertex* v = vertices.elements;
        EXPECT_FLOAT_EQ(v[0].x, left);
        EXPECT_FLOAT_EQ(v[0].y, bottom);
        EXPECT_FLOAT_EQ(v[1].x, right);
        EXPECT_FLOAT_EQ(v[1].y, bottom);
        EXPECT_FLOAT_EQ(v[2].x, left);
        EXPECT_FLOAT_EQ(v[2].y, top);
        EXPECT_FLOAT_EQ(v[3].x, right);
        EXPECT_FLOAT_EQ(v[3].y, top);
    }

    std::unique_ptr<SpritePage> page = std::make_unique<SpritePage>();
    Vertices vertices;
    Indices indices;
};

TEST_F(SpriteQuads, ACentredQuadSamplesTheFramesFirstYEdgeAtItsBottom)
{
    // Four vertices are taken already, so the new quad must land at 4 to 7 and its indices must
    // count from 4, although the index list is still empty.
    vertices.count = 4;
    SpriteRenderer::AddQuadCenteredAt(vertices, indices, 0, Vec2{100.0f, 50.0f}, *page, 0.5f);
    EXPECT_EQ(vertices.count, 8);
    ASSERT_EQ(indices.count, 6);
    const unsigned short expected[6] = {4, 5, 6, 5, 6, 7};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(indices.elements[i], expected[i]);
    }
    const SpriteVertex* v = vertices.elements + 4;
    // At scale 0.5 the half sizes are 7.5 and 10, laid out around (100, 50).
    EXPECT_FLOAT_EQ(v[0].x, 92.5f);
    EXPECT_FLOAT_EQ(v[0].y, 40.0f);
    EXPECT_FLOAT_EQ(v[3].x, 107.5f);
    EXPECT_FLOAT_EQ(v[3].y, 60.0f);
    EXPECT_FLOAT_EQ(v[0].u, 0.1f);
    EXPECT_FLOAT_EQ(v[0].v, 0.3f) << "row 60 at the bottom";
    EXPECT_FLOAT_EQ(v[3].u, 0.4f);
    EXPECT_FLOAT_EQ(v[3].v, 0.1f);
    // The builder leaves alpha at zero, so whoever draws with vertex colours has to fill them in
    // first.
    EXPECT_EQ(v[0].color[3], 0);
}

TEST_F(SpriteQuads, PlacementsPutTheCornersWhereTheirRulesSay)
{
    // The first vector is the anchor in frame pixels from the left-bottom corner and the second is
    // where it lands: left is 0 - 10 = -10 and right is -10 + 30 = 20.
    SpriteRenderer::AddQuadWithAnchorPoint(vertices, indices, 0, Vec2{10.0f, 10.0f}, Vec2{0.0f, 0.0f}, *page,
                                           1.0f);
    ExpectCorners(-10.0f, 20.0f, -10.0f, 30.0f);
    vertices.count = 0;
    // The anchor is scaled along with the frame: left is 1 - 10 * 2 = -19 and bottom is 1 - 10 *
    // 0.5 = -4.
    SpriteRenderer::AddQuadWithAnchorPointWithScale(vertices, indices, 0, Vec2{10.0f, 10.0f},
                                                    Vec2{1.0f, 1.0f}, Vec2{2.0f, 0.5f}, *page, 1.0f);
    ExpectCorners(-19.0f, 41.0f, -4.0f, 16.0f);
    vertices.count = 0;
    // The source rectangle replaces the page's frame, so the quad is 8 wide and 4 high.
    SpriteRenderer::AddQuadCenteredAtWithSrcRect(vertices, indices, Vec2{0.0f, 0.0f},
                                                 Rect{4.0f, 0.0f, 0.0f, 8.0f}, *page, 1.0f);
    ExpectCorners(-4.0f, 4.0f, -2.0f, 2.0f);
}

TEST_F(SpriteQuads, SnapTruncatesTheHalfSizesBeforeScaling)
{
    // k w / 2 = 12.7 and k h / 2 = 16.93...
    const float k = 12.7f / 15.0f;
    // Snapping cuts 12.7 to 12 and 16.93 to 16, and only then doubles the width to 24. Cutting
    // after scaling would give 25 instead.
    SpriteRenderer::AddQuadCenteredAtWithScale(vertices, indices, 0, Vec2{0.0f, 0.0f}, Vec2{2.0f, 1.0f},
                                               *page, k, true);
    ExpectCorners(-24.0f, 24.0f, -16.0f, 16.0f);
    vertices.count = 0;
    SpriteRenderer::AddQuadCenteredAtWithScale(vertices, indices, 0, Vec2{0.0f, 0.0f}, Vec2{2.0f, 1.0f},
                                               *page, k, false);
    EXPECT_FLOAT_EQ(vertices.elements[0].x, -25.4f);
}

TEST_F(SpriteQuads, RotationTurnsTheCornersAboutTheAnchor)
{
    // A quarter turn takes (x, y) to (-y, x) before the move to (5, 5): the corner (30, 0) becomes
    // (0, 30) and ends at (5, 35).
    SpriteRenderer::AddQuadWithAnchorPointWithRotation(
        vertices, indices, 0, Vec2{0.0f, 0.0f}, Vec2{5.0f, 5.0f}, Pi / 2.0f, Vec2{1.0f, 1.0f}, *page, 1.0f);
    EXPECT_NEAR(vertices.elements[1].x, 5.0f, 1e-4f) << "the right-bottom corner turns up";
    EXPECT_NEAR(vertices.elements[1].y, 35.0f, 1e-4f);
    EXPECT_NEAR(vertices.elements[2].x, -35.0f, 1e-4f);
    EXPECT_NEAR(vertices.elements[2].y, 5.0f, 1e-4f);
}

TEST_F(SpriteQuads, AMirroredQuadPastAQuarterTurnIsFlippedBackUpright)
{
    struct Case
    {
        float angle;
        bool mirror;
        bool swapped;
    };
    // The flip applies strictly between a quarter and three quarters of a turn, and to mirrored
    // quads only. Both limits are listed as unflipped, and 4.0 lies inside because three quarters
    // is about 4.71.
    const Case cases[] = {{Pi, true, true},   {Pi / 2.0f, true, false}, {3.0f * Pi / 2.0f, true, false},
                          {Pi, false, false}, {4.0f, true, true},       {0.0f, true, false}};
    for (const Case& c : cases)
    {
        vertices.count = 0;
        SpriteRenderer::AddQuadWithAnchorPointWithRotationAndMirror(vertices, indices, 0, Vec2{0.0f, 0.0f},
                                                                    Vec2{0.0f, 0.0f}, c.angle,
                                                                    Vec2{1.0f, 1.0f}, c.mirror, *page, 1.0f);
        // A flip shows as exchanged v coordinates: the first vertex then samples row 20 (0.1)
        // instead of row 60 (0.3).
        EXPECT_FLOAT_EQ(vertices.elements[0].v, c.swapped ? 0.1f : 0.3f) << c.angle << " " << c.mirror;
        EXPECT_FLOAT_EQ(vertices.elements[2].v, c.swapped ? 0.3f : 0.1f) << c.angle << " " << c.mirror;
    }
}

TEST_F(SpriteQuads, AWipeAddsOneTriangleForEachEdgeItReaches)
{
    // A quarter turn ends exactly at the corner, although the top edge of a 30 x 40 frame spans
    // only about 74 degrees seen from the centre. The wipe angle is therefore not the plain
    // geometric angle on a frame that is not square.
    SpriteRenderer::AddQuadWithWipe(vertices, indices, 0, Vec2{0.0f, 0.0f}, Pi / 2.0f, *page, 1.0f);
    EXPECT_EQ(indices.count, 3);
    EXPECT_NEAR(vertices.elements[1].x, -15.0f, 1e-4f) << "from the top-left corner";
    EXPECT_NEAR(vertices.elements[1].y, 20.0f, 1e-4f);
    EXPECT_NEAR(vertices.elements[2].x, 15.0f, 1e-3f) << "to the top-right corner";
    EXPECT_NEAR(vertices.elements[2].y, 20.0f, 1e-4f);
    vertices.count = 0;
    indices.count = 0;
    // Just short of a full turn the wipe already reaches the fourth edge, giving four triangles of
    // three indices.
    SpriteRenderer::AddQuadWithWipe(vertices, indices, 0, Vec2{0.0f, 0.0f}, 2.0f * Pi - 0.001f, *page, 1.0f);
    EXPECT_EQ(indices.count, 12);
    vertices.count = 0;
    indices.count = 0;
    SpriteRenderer::AddQuadWithWipe(vertices, indices, 0, Vec2{0.0f, 0.0f}, 0.0f, *page, 1.0f);
    EXPECT_EQ(indices.count, 0);
}

// Batches drawn on the real context, looked at in the framebuffer.
class SpriteBatches : public test::GameGl
{
protected:
    void SetUp() override
    {
        GameGl::SetUp();
        test::DrawInPixels(64, 64);
        // Drops the calls made by the set-up, so that a test sees only its own.
        gl.clear();
    }

    std::unique_ptr<SpritePage> page = std::make_unique<SpritePage>();
    GraphicsDevice device;
    Vertices vertices;
    Indices indices;
};

TEST_F(SpriteBatches, AnEmptyBatchIssuesNoGlCall)
{
    SpriteRenderer::Render(vertices, indices, page->texture, BlendingType::PremultipliedAlpha, device);
    SpriteRenderer::RenderWithColor(vertices, indices, page->texture, BlendingType::PremultipliedAlpha,
                                    device);
    EXPECT_TRUE(gl.calls().empty());
}

TEST_F(SpriteBatches, APageDrawnWithPremultipliedBlendingShowsItsTexelsInPlace)
{
    // Row 0 of the sheet: red then half-transparent red, premultiplied; row 1: green then blue.
    test::MakePage(*page, 2, 2, {0xff0000ffu, 0x80000080u, 0x00ff00ffu, 0x0000ffffu},
                   {Rect{2.0f, 0.0f, 0.0f, 2.0f}});
    device.Clear(Color{0.0f, 0.0f, 1.0f, 1.0f});
    // Two texels at scale 16 cover 16 to 48 on both axes, 16 pixels per texel. The pixels read
    // below lie near the texel middles, at 24 and 40.
    SpriteRenderer::AddQuadCenteredAt(vertices, indices, 0, Vec2{32.0f, 32.0f}, *page, 16.0f);
    gl.clear();
    SpriteRenderer::Render(vertices, indices, page->texture, BlendingType::PremultipliedAlpha, device);
    EXPECT_EQ(gl.count("glDrawElements"), 1);
    EXPECT_EQ(
        gl.calls("glBlendFunc"),
        (std::vector<std::string>{test::RecordingGL::call("glBlendFunc", GL_ONE, GL_ONE_MINUS_SRC_ALPHA)}));
    // Rendering empties both arrays, so the caller can fill them for the next batch without
    // resetting them.
    EXPECT_EQ(vertices.count, 0);
    EXPECT_EQ(indices.count, 0);
    using Rgba = test::GlesContext::Rgba;
    EXPECT_EQ(surface.pixel(24, 40), (Rgba{255, 0, 0, 255})) << "the sheet's first row at the top";
    const Rgba blended = surface.pixel(40, 40);
    EXPECT_NEAR(blended[0], 128, 1);
    EXPECT_NEAR(blended[2], 127, 1) << "the blue behind shows through by one minus the texel's alpha";
    EXPECT_EQ(surface.pixel(24, 24), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(surface.pixel(40, 24), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(surface.pixel(0, 63), (Rgba{0, 0, 255, 255})) << "outside the quad";
    page->Unload();
}

TEST_F(SpriteBatches, ColouredBatchesTintTheirTexels)
{
    test::MakePage(*page, 1, 1, {0xffffffffu}, {Rect{1.0f, 0.0f, 0.0f, 1.0f}});
    device.Clear(Color{0.0f, 0.0f, 0.0f, 1.0f});
    SpriteRenderer::AddQuadCenteredAt(vertices, indices, 0, Vec2{32.0f, 32.0f}, *page, 64.0f);
    // Only green and alpha are raised on the one quad's vertices. The white texel multiplied by
    // that colour must come out as pure green.
    for (int i = 0; i < 4; ++i)
    {
        vertices.elements[i].color[1] = 255;
        vertices.elements[i].color[3] = 255;
    }
    SpriteRenderer::RenderWithColor(vertices, indices, page->texture, BlendingType::Opaque, device);
    EXPECT_EQ(surface.pixel(32, 32), (test::GlesContext::Rgba{0, 255, 0, 255}));
    // The colour array must be switched off again, or a later batch without colours would still
    // read it.
    EXPECT_EQ(gl.calls("glDisableClientState").back(),
              test::RecordingGL::call("glDisableClientState", GL_COLOR_ARRAY));
    page->Unload();
}

} // namespace
} // namespace zq
