/*
 * Checks the drawing helpers in two ways. The line shapes go to a drawer that logs each segment as
 * text, so order, direction and colour are compared exactly without any GL. The quad helpers are
 * checked by the floats written into a plain array and by the pixels that reach a real surface.
 */
#include "play/render/PrimitiveDrawUtils.h"

#include "GameGl.h"
#include "gr/GLFunctions.h"
#include "world/base/math/GameMath.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace zq
{
namespace
{

using Rgba = test::GlesContext::Rgba;

// Keeps every line as "(x, y, z)-(x, y, z) red green blue", the ends to two decimals.
class LineLog : public ILineDrawer
{
public:
    // Alpha is left out of the text, so these tests say nothing about it. Two decimals hide the
    // small error that a turn by Pi / 2 leaves in the coordinates.
    void DrawLine(Vec4 from, Vec4 to, Color color) override
    {
        char text[128];
        std::snprintf(text, sizeof(text), "(%.2f, %.2f, %.2f)-(%.2f, %.2f, %.2f) %g %g %g", Clean(from.x),
                      Clean(from.y), Clean(from.z), Clean(to.x), Clean(to.y), Clean(to.z), color.red,
                      color.green, color.blue);
        lines.push_back(text);
    }

    std::vector<std::string> lines;

private:
    // Rounded, so that a turned zero prints as 0.00 whatever its sign.
    static double Clean(float value) { return std::round(value * 100.0) / 100.0 + 0.0; }
};

using Lines = std::vector<std::string>;

TEST(PrimitiveDrawUtils, RectangleIsItsFourEdgesAtDepthZero)
{
    LineLog log;
    // The rectangle is given as top, bottom, left, right: top 4, bottom 1, left 2, right 3. The
    // edges run from the left top corner to the right and on around, each starting where the last
    // one ended.
    PrimitiveDrawUtils::DrawRectangle(log, Rect{4.0f, 1.0f, 2.0f, 3.0f}, Color{1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(log.lines, (Lines{"(2.00, 4.00, 0.00)-(3.00, 4.00, 0.00) 1 0 0",
                                "(3.00, 4.00, 0.00)-(3.00, 1.00, 0.00) 1 0 0",
                                "(3.00, 1.00, 0.00)-(2.00, 1.00, 0.00) 1 0 0",
                                "(2.00, 1.00, 0.00)-(2.00, 4.00, 0.00) 1 0 0"}));
}

TEST(PrimitiveDrawUtils, PivotDrawsTheTransformsAxesFromItsTranslation)
{
    LineLog log;
    // A quarter turn about z: x becomes y and y becomes -x.
    PrimitiveDrawUtils::DrawPivot(log, Mat4(Axis::Z, Pi / 2.0f, Vec4{1.0f, 2.0f, 3.0f, 1.0f}), 2.0f);
    // Each axis is scaled by the length 2 and added to the translation. The turned x axis is (0,
    // 1, 0), so its end is (1, 2 + 2, 3). Red, green and blue mark x, y and z in that order.
    EXPECT_EQ(log.lines, (Lines{"(1.00, 2.00, 3.00)-(1.00, 4.00, 3.00) 1 0 0",
                                "(1.00, 2.00, 3.00)-(-1.00, 2.00, 3.00) 0 1 0",
                                "(1.00, 2.00, 3.00)-(1.00, 2.00, 5.00) 0 0 1"}));
}

TEST(PrimitiveDrawUtils, GridIsCentredOnTheTransformInItsPlane)
{
    const Color grey{0.5f, 0.5f, 0.5f, 1.0f};
    struct Case
    {
        const char* name;
        int columns;
        int rows;
        Mat4 transform;
        Lines lines;
    };
    // The columns + 1 lines along y come first, then the rows + 1 lines along x. Two cells of size
    // 1 centred on x = 10 reach from 9 to 11, and one row centred on y = 20 reaches from 19.5 to
    // 20.5. A negative column count draws nothing, even with three rows.
    const Case cases[] = {
        {"two by one",
         2,
         1,
         Mat4(Axis::Z, 0.0f, Vec2{10.0f, 20.0f}),
         {"(9.00, 19.50, 0.00)-(9.00, 20.50, 0.00) 0.5 0.5 0.5",
          "(10.00, 19.50, 0.00)-(10.00, 20.50, 0.00) 0.5 0.5 0.5",
          "(11.00, 19.50, 0.00)-(11.00, 20.50, 0.00) 0.5 0.5 0.5",
          "(9.00, 19.50, 0.00)-(11.00, 19.50, 0.00) 0.5 0.5 0.5",
          "(9.00, 20.50, 0.00)-(11.00, 20.50, 0.00) 0.5 0.5 0.5"}},
        // A quarter turn about z: the grid's (x, y) lies at (-y, x).
        {"turned",
         1,
         1,
         Mat4(Axis::Z, Pi / 2.0f, Vec2{0.0f, 0.0f}),
         {"(0.50, -0.50, 0.00)-(-0.50, -0.50, 0.00) 0.5 0.5 0.5",
          "(0.50, 0.50, 0.00)-(-0.50, 0.50, 0.00) 0.5 0.5 0.5",
          "(0.50, -0.50, 0.00)-(0.50, 0.50, 0.00) 0.5 0.5 0.5",
          "(-0.50, -0.50, 0.00)-(-0.50, 0.50, 0.00) 0.5 0.5 0.5"}},
        {"no cells", -1, 3, Mat4(Axis::Z, 0.0f, Vec2{0.0f, 0.0f}), {}},
    };
    for (const Case& c : cases)
    {
        LineLog log;
        PrimitiveDrawUtils::DrawGrid(log, c.columns, c.rows, 1.0f, c.transform, grey);
        EXPECT_EQ(log.lines, c.lines) << c.name;
    }
}

TEST(PrimitiveDrawUtils, QuadWritesTwoTrianglesOfPositionAndTextureCoordinate)
{
    // One float more than the quad needs: the -7 placed there must survive, which shows that the
    // writer stops at its end.
    float out[PrimitiveDrawUtils::QuadFloats + 1];
    out[PrimitiveDrawUtils::QuadFloats] = -7.0f;
    const float* const end = PrimitiveDrawUtils::WriteQuadToVertexBuffer(out, Rect{4.0f, 3.0f, 1.0f, 2.0f},
                                                                         Rect{0.5f, 0.0f, 0.25f, 1.0f});
    EXPECT_EQ(end, out + PrimitiveDrawUtils::QuadFloats);
    // Six vertices of x, y, u, v. The first triangle is left top, right top, left bottom, and the
    // second is left bottom, right top, right bottom. The second rectangle gives v 0.5 at the top
    // and 0 at the bottom, u 0.25 at the left and 1 at the right.
    EXPECT_EQ(std::vector<float>(out, out + PrimitiveDrawUtils::QuadFloats + 1),
              (std::vector<float>{1, 4,     0.25f, 0.5f, 2, 4, 1,    0.5f, 1, 3, 0.25f, 0, 1,
                                  3, 0.25f, 0,     2,    4, 1, 0.5f, 2,    3, 1, 0,     -7}));
}

using PrimitiveDrawUtilsGl = test::GameGl;

TEST_F(PrimitiveDrawUtilsGl, QuadFromClientArraysIsModulatedByTheCurrentColour)
{
    test::DrawInPixels(64, 64);
    Texture texture;
    test::MakeQuadrantTexture(texture, 2);
    const gr::GLFunctions& g = gr::gl();
    // Replace mode would show the texels alone, so the tinted pixel below appears only if DrawQuad
    // itself switches to modulation.
    g.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    g.glColor4ub(255, 128, 255, 255);
    const float positions[12] = {16, 16, 0, 48, 16, 0, 16, 48, 0, 48, 48, 0};
    const float texcoords[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    PrimitiveDrawUtils::DrawQuad(positions, texcoords, texture);
    // The red texel has no green for the 128 to reduce, so it looks unchanged; only the white
    // texel reveals the colour.
    EXPECT_EQ(surface.pixel(20, 20), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(surface.pixel(44, 44), (Rgba{255, 128, 255, 255})) << "white texels take the colour";
    EXPECT_EQ(surface.pixel(8, 8), (Rgba{0, 0, 0, 0}));
    // Texturing must be off again at the end, or later untextured drawing would still sample this
    // texture.
    EXPECT_EQ(gl.calls().back(), test::RecordingGL::call("glDisable", GL_TEXTURE_2D));
    texture.Unload();
}

} // namespace
} // namespace zq
