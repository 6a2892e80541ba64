/*
 * Checks the batch that gathers coloured lines in a mapped vertex buffer and draws them together.
 * DrawLine appends two vertices to the mapped memory, and Render unmaps the buffer, draws the
 * batch, empties it and maps it again for the next lines. The tests watch both the recorded GL
 * calls and the pixels, since the number and moment of the draws matter as much as the picture.
 */
#include "play/render/PrimitiveRenderer.h"

#include "GameGl.h"
#include "gr/GLFunctions.h"
#include "play/render/GraphicsDevice.h"
#include "play/render/PrimitiveDrawUtils.h"
#include "support/Picture.h"

#include <string>
#include <vector>

namespace zq
{
namespace
{

using test::RecordingGL;
using Calls = std::vector<std::string>;
using Rgba = test::GlesContext::Rgba;

// A line batch on a 64 x 64 surface, drawing units being pixels.
class PrimitiveRendererTest : public test::GameGl
{
protected:
    // The base set-up comes first because the projection needs its context. Clearing the log last
    // lets each test count only the calls made from its own renderer onwards.
    void SetUp() override
    {
        GameGl::SetUp();
        test::DrawInPixels(64, 64);
        gl.clear();
    }

    // Across the surface at the row's centre.
    void Row(PrimitiveRenderer& lines, int y, const Color& color)
    {
        // The half keeps the line off the border between two pixel rows: row 10 is drawn at 10.5
        // and so fills exactly row 10.
        const float at = static_cast<float>(y) + 0.5f;
        lines.DrawLine(Vec4{0.0f, at, 0.0f, 1.0f}, Vec4{64.0f, at, 0.0f, 1.0f}, color);
    }

    GraphicsDevice device;
};

// Takes the place of glMapBufferOES and returns null, which is how GL reports that a buffer could
// not be mapped.
void* GL_APIENTRY NoMapping(GLenum, GLenum)
{
    return nullptr;
}

const Color Red{1.0f, 0.0f, 0.0f, 1.0f};
const Color Green{0.0f, 1.0f, 0.0f, 1.0f};
const Color Blue{0.0f, 0.0f, 1.0f, 1.0f};

TEST_F(PrimitiveRendererTest, GridLinesAreDrawnInTheirColourWhenRendered)
{
    PrimitiveRenderer lines(device);
    // Lines through pixel centres: 4 x 4 cells of 8 pixels from 16 to 48.
    PrimitiveDrawUtils::DrawGrid(lines, 4, 4, 8.0f, Mat4(Axis::Z, 0.0f, Vec2{32.5f, 32.5f}), Green);
    // Four cells need five lines each way, and ten lines have 20 vertices.
    EXPECT_EQ(lines.GetVertexCount(), 20);
    EXPECT_EQ(gl.count("glDrawArrays"), 0) << "nothing drawn before Render";
    lines.Render();
    EXPECT_EQ(gl.calls("glDrawArrays"), (Calls{RecordingGL::call("glDrawArrays", GL_LINES, 0, 20)}));
    EXPECT_EQ(lines.GetVertexCount(), 0);
    const test::Picture frame = test::Picture::fromFrame(64, 64);
    // The lines run from 16.5 to 48.5 and cover pixels 16 to 48, which is 33 each way. The box
    // counts rows from the top, so the highest row, 48, becomes 63 - 48 = 15.
    EXPECT_EQ(frame.boxOf(Rgba{0, 255, 0, 255}), (test::Picture::Box{16, 15, 33, 33}));
    for (const int at : {16, 24, 32, 40, 48})
    {
        EXPECT_EQ(surface.pixel(at, 30), (Rgba{0, 255, 0, 255})) << "column " << at;
        EXPECT_EQ(surface.pixel(30, at), (Rgba{0, 255, 0, 255})) << "row " << at;
    }
    EXPECT_EQ(surface.pixel(20, 30), (Rgba{0, 0, 0, 0})) << "inside a cell";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(PrimitiveRendererTest, StaysMappedBetweenDrawsAndDrawsNothingWhenEmpty)
{
    PrimitiveRenderer lines(device);
    EXPECT_EQ(gl.count("glMapBufferOES"), 1);
    gl.clear();
    lines.Render();
    // Rendering an empty batch makes no GL call at all, so the buffer also stays mapped.
    EXPECT_TRUE(gl.calls().empty());
    Row(lines, 10, Red);
    EXPECT_TRUE(gl.calls().empty()) << "appending writes the mapped memory";
    lines.Render();
    EXPECT_EQ(gl.count("glUnmapBufferOES"), 1);
    // The log was cleared after the constructor's own mapping, so this one belongs to Render. GL
    // cannot draw from a buffer that is still mapped, hence the unmapping before the draw.
    EXPECT_EQ(gl.count("glMapBufferOES"), 1) << "mapped again for the next lines";
    EXPECT_EQ(gl.calls("glColor4ub"), (Calls{RecordingGL::call("glColor4ub", 255, 255, 255, 255)}));
    EXPECT_EQ(gl.calls("glEnable"), (Calls{RecordingGL::call("glEnable", GL_CULL_FACE),
                                           RecordingGL::call("glEnable", GL_DEPTH_TEST)}));
    EXPECT_EQ(surface.pixel(30, 10), (Rgba{255, 0, 0, 255})) << "the vertex colour, not the state's white";
}

TEST_F(PrimitiveRendererTest, AFullBatchIsDrawnToMakeRoomForTheNextLine)
{
    PrimitiveRenderer lines(device);
    Row(lines, 5, Red);
    // Starts at 1 because the red row is already the first line; the loop then fills the batch to
    // exactly MaxVertices.
    for (int i = 1; i < PrimitiveRenderer::MaxVertices / 2; ++i)
    {
        Row(lines, 20, Green);
    }
    EXPECT_EQ(lines.GetVertexCount(), PrimitiveRenderer::MaxVertices);
    EXPECT_EQ(gl.count("glDrawArrays"), 0) << "exactly full";
    Row(lines, 40, Blue);
    // The blue line finds no room, so the full batch is drawn first and the line starts a new one,
    // leaving two vertices waiting for Render.
    EXPECT_EQ(gl.calls("glDrawArrays"),
              (Calls{RecordingGL::call("glDrawArrays", GL_LINES, 0, PrimitiveRenderer::MaxVertices)}));
    EXPECT_EQ(lines.GetVertexCount(), 2);
    lines.Render();
    EXPECT_EQ(gl.calls("glDrawArrays").back(), RecordingGL::call("glDrawArrays", GL_LINES, 0, 2));
    EXPECT_EQ(surface.pixel(30, 5), (Rgba{255, 0, 0, 255})) << "the first line";
    EXPECT_EQ(surface.pixel(30, 20), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(surface.pixel(30, 40), (Rgba{0, 0, 255, 255})) << "the line past the capacity";
}

TEST_F(PrimitiveRendererTest, LinesAreRefusedUntilTheBufferCanBeMapped)
{
    const gr::GLFunctions recording = gr::GLFunctions::load();
    gr::GLFunctions unmappable = recording;
    // Only the mapping function is replaced, and before the renderer is built, because the
    // constructor already tries to map.
    unmappable.glMapBufferOES = &NoMapping;
    gr::GLFunctions::install(unmappable);
    PrimitiveRenderer lines(device);
    Row(lines, 10, Red);
    EXPECT_EQ(lines.GetVertexCount(), 0);
    lines.Render();
    EXPECT_EQ(gl.count("glDrawArrays"), 0);
    gr::GLFunctions::install(recording);
    // With the working functions back, this line makes the renderer try the mapping again. The red
    // line refused earlier was dropped, not kept for later, so row 10 stays empty below.
    Row(lines, 20, Green);
    EXPECT_EQ(lines.GetVertexCount(), 2) << "mapped with the next line";
    lines.Render();
    EXPECT_EQ(surface.pixel(30, 20), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(surface.pixel(30, 10), (Rgba{0, 0, 0, 0}));
}

} // namespace
} // namespace zq
