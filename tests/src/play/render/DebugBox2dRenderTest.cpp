/*
 * Calls the Box2D debug drawer directly, without a physics world, and checks what reaches OpenGL
 * ES. Two kinds of evidence are used: the recorded list of draw and colour calls, and pixels read
 * back from a 64 x 64 surface. The fixture prepares the projection, a black background and the
 * enabled vertex array, then empties the log, so that a test compares the drawer's calls and not
 * the preparation.
 */
#include "play/render/DebugBox2dRender.h"

#include "GameGl.h"
#include "gr/GLFunctions.h"

#include <string>
#include <vector>

namespace zq
{
namespace
{

using test::RecordingGL;
using Calls = std::vector<std::string>;

// World metres drawn one to one over the 64-pixel surface, the vertex array enabled as a world's
// debug drawing expects.
class DebugBox2dRenderTest : public test::GameGl
{
protected:
    void SetUp() override
    {
        GameGl::SetUp();
        test::DrawInPixels(64, 64);
        const gr::GLFunctions& f = gr::gl();
        f.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        f.glClear(GL_COLOR_BUFFER_BIT);
        f.glEnableClientState(GL_VERTEX_ARRAY);
        // Cleared last, since the projection, clear and client state calls above are recorded as
        // well.
        gl.clear();
    }

    void TearDown() override { gr::gl().glDisableClientState(GL_VERTEX_ARRAY); }

    // The draw calls and colours, without the pointers.
    Calls DrawsAndColours() const
    {
        Calls selected;
        for (const std::string& call : gl.calls())
        {
            // rfind with position 0 can match only at the start, so this is a prefix test. The
            // vertex pointer calls are left out because their addresses differ between runs.
            if (call.rfind("glDrawArrays", 0) == 0 || call.rfind("glColor4f", 0) == 0)
            {
                selected.push_back(call);
            }
        }
        return selected;
    }

    DebugBox2dRender drawer;
};

TEST_F(DebugBox2dRenderTest, ASolidCircleIsAHalfTransparentFanAnOpaqueLoopAndItsRadius)
{
    gr::gl().glEnable(GL_BLEND);
    gr::gl().glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The two blend calls are dropped from the log, so the comparison starts with the drawer's
    // first colour.
    gl.clear();
    drawer.DrawSolidCircle(b2Vec2(32.0f, 32.0f), 10.0f, b2Vec2(1.0f, 0.0f), b2Color(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(DrawsAndColours(), (Calls{RecordingGL::call("glColor4f", 1.0f, 0.0f, 0.0f, 0.5f),
                                        RecordingGL::call("glDrawArrays", GL_TRIANGLE_FAN, 0, 16),
                                        RecordingGL::call("glColor4f", 1.0f, 0.0f, 0.0f, 1.0f),
                                        RecordingGL::call("glDrawArrays", GL_LINE_LOOP, 0, 16),
                                        RecordingGL::call("glColor4f", 1.0f, 0.0f, 0.0f, 1.0f),
                                        RecordingGL::call("glDrawArrays", GL_LINES, 0, 2)}));
    // The probe lies 2 left of and 4 above the centre, about 4.5 away. That is inside the radius
    // of 10, but clear of the outline and of the radius line, which runs to the right. Half of 255
    // over black gives about 128.
    const test::GlesContext::Rgba inside = surface.pixel(30, 36);
    EXPECT_NEAR(inside[0], 128, 2) << "half of the red";
    gr::gl().glDisable(GL_BLEND);
}

TEST_F(DebugBox2dRenderTest, ACircleFillsItsDisc)
{
    drawer.DrawCircle(b2Vec2(32.0f, 32.0f), 10.0f, b2Color(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(DrawsAndColours(), (Calls{RecordingGL::call("glColor4f", 0.0f, 1.0f, 0.0f, 1.0f),
                                        RecordingGL::call("glDrawArrays", GL_TRIANGLE_FAN, 0, 16)}));
    EXPECT_EQ(surface.pixel(32, 32), (test::GlesContext::Rgba{0, 255, 0, 255}));
    // 18 above the centre, outside the radius of 10, so the black clear remains.
    EXPECT_EQ(surface.pixel(32, 50), (test::GlesContext::Rgba{0, 0, 0, 255}));
}

TEST_F(DebugBox2dRenderTest, PolygonsBoxesTransformsAndPointsDrawTheirOutlines)
{
    const b2Vec2 triangle[3] = {b2Vec2(0, 0), b2Vec2(1, 0), b2Vec2(0, 1)};
    // The solid polygon accounts for two of the six draws, a fan and a loop. The plain polygon and
    // the box add a loop each, and the transform adds one line for each axis.
    drawer.DrawSolidPolygon(triangle, 3, b2Color(0, 0, 1));
    drawer.DrawPolygon(triangle, 3, b2Color(0, 0, 1));
    b2AABB box;
    box.lowerBound = b2Vec2(1, 1);
    box.upperBound = b2Vec2(3, 2);
    drawer.DrawAABB(&box, b2Color(1, 1, 1));
    drawer.DrawTransform(b2Transform(b2Vec2(5, 5), b2Rot(0.0f)));
    EXPECT_EQ(gl.calls("glDrawArrays"), (Calls{RecordingGL::call("glDrawArrays", GL_TRIANGLE_FAN, 0, 3),
                                               RecordingGL::call("glDrawArrays", GL_LINE_LOOP, 0, 3),
                                               RecordingGL::call("glDrawArrays", GL_LINE_LOOP, 0, 3),
                                               RecordingGL::call("glDrawArrays", GL_LINE_LOOP, 0, 4),
                                               RecordingGL::call("glDrawArrays", GL_LINES, 0, 2),
                                               RecordingGL::call("glDrawArrays", GL_LINES, 0, 2)}));
    gl.clear();
    drawer.DrawPoint(b2Vec2(2, 2), 4.0f, b2Color(1, 1, 1));
    // The size goes back to 1 after the point, so that later points don't inherit 4.
    EXPECT_EQ(gl.calls("glPointSize"),
              (Calls{RecordingGL::call("glPointSize", 4.0f), RecordingGL::call("glPointSize", 1.0f)}));
    gl.clear();
    // Text has no drawing here: the call must leave the log empty.
    drawer.DrawString(0, 0, "%d", 1);
    EXPECT_TRUE(gl.calls().empty());
}

} // namespace
} // namespace zq
