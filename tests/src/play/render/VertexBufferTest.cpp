/*
 * Checks that a vertex buffer uploads its data, can be mapped for writing, limits its draw count
 * and gives its bytes back when destroyed. Each case compares the recorded GL calls or the heap
 * counters, then draws the square as a strip and reads pixels to prove what the buffer holds. The
 * strip splits along the line x + y = 64, so a pixel on either side tells which of the two
 * triangles was drawn.
 */
#include "play/render/VertexBuffer.h"

#include "GameGl.h"
#include "play/render/GraphicsDevice.h"

#include <cstring>
#include <string>
#include <vector>

namespace zq
{
namespace
{

using test::RecordingGL;
using Calls = std::vector<std::string>;
using Rgba = test::GlesContext::Rgba;

// Four 2D positions of floats, 8 bytes each.
VertexDecl PositionDecl()
{
    VertexDecl decl;
    decl.Add(2, VertexElementType::Float, VertexElementUsage::Position);
    return decl;
}

// The square over (16, 16) to (48, 48) as a strip.
const float Square[] = {16.0f, 16.0f, 48.0f, 16.0f, 16.0f, 48.0f, 48.0f, 48.0f};

const GraphicsState Green{Color{0.0f, 1.0f, 0.0f, 1.0f}, false, false, BlendingType::Opaque};

class VertexBufferTest : public test::GameGl
{
protected:
    void SetUp() override
    {
        GameGl::SetUp();
        test::DrawInPixels(64, 64);
        gl.clear();
    }

    GraphicsDevice device;
};

TEST_F(VertexBufferTest, UploadsItsVerticesAndCountsTheirBytesWhileItLives)
{
    // A copy of the global counters, since other buffers may be counted in them already.
    const MemoryHeap before = g_vertexHeap;
    uint32_t name = 0;
    {
        const VertexBuffer vertices(4, PositionDecl(), Square);
        name = vertices.GetName();
        EXPECT_NE(name, 0u);
        EXPECT_EQ(vertices.GetCapacity(), 4);
        EXPECT_EQ(vertices.GetDrawCount(), 4);
        // Four vertices of 8 bytes make 32, and the pointer must be the caller's own array.
        EXPECT_EQ(gl.calls("glBufferData"),
                  (Calls{RecordingGL::call("glBufferData", GL_ARRAY_BUFFER, 32,
                                           static_cast<const void*>(Square), GL_DYNAMIC_DRAW)}));
        // While an array buffer is bound, GL takes vertex pointers as offsets into it, so the
        // constructor has to leave none bound.
        EXPECT_EQ(gl.calls().back(), RecordingGL::call("glBindBuffer", GL_ARRAY_BUFFER, 0));
        EXPECT_EQ(g_vertexHeap.bytes, before.bytes + 32);
        EXPECT_EQ(g_vertexHeap.allocations, before.allocations + 1);
        device.Render(PrimitiveType::TriangleStrip, vertices, Green);
        // The centre of this pixel, (20.5, 44.5), sums to 65 and so lies in the second triangle,
        // which needs the fourth vertex.
        EXPECT_EQ(surface.pixel(20, 44), (Rgba{0, 255, 0, 255}));
        EXPECT_EQ(surface.pixel(8, 8), (Rgba{0, 0, 0, 0}));
    }
    // Leaving the block destroyed the buffer, which must delete its GL name once and take its
    // bytes off the heap count.
    EXPECT_EQ(gl.calls("glDeleteBuffers").size(), 1u);
    EXPECT_EQ(g_vertexHeap.bytes, before.bytes);
    EXPECT_EQ(g_vertexHeap.allocations, before.allocations);
}

TEST_F(VertexBufferTest, LockMapsTheBufferForWritingUntilUnlocked)
{
    // Without data the buffer only reserves its 32 bytes, so what is drawn later can come only
    // from the mapping.
    VertexBuffer vertices(4, PositionDecl(), nullptr);
    gl.clear();
    void* const memory = vertices.Lock();
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(gl.calls(), (Calls{RecordingGL::call("glBindBuffer", GL_ARRAY_BUFFER, vertices.GetName()),
                                 RecordingGL::call("glMapBufferOES", GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES),
                                 RecordingGL::call("glBindBuffer", GL_ARRAY_BUFFER, 0)}));
    EXPECT_EQ(vertices.Lock(), nullptr) << "mapped already";
    // Reading the error also clears it. Otherwise the check at the end would find this expected
    // error and fail.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_OPERATION));
    std::memcpy(memory, Square, sizeof(Square));
    gl.clear();
    // Unlocking has to come before the draw, because GL does not allow drawing from a buffer that
    // is still mapped.
    EXPECT_TRUE(vertices.Unlock());
    EXPECT_EQ(gl.calls(), (Calls{RecordingGL::call("glBindBuffer", GL_ARRAY_BUFFER, vertices.GetName()),
                                 RecordingGL::call("glUnmapBufferOES", GL_ARRAY_BUFFER),
                                 RecordingGL::call("glBindBuffer", GL_ARRAY_BUFFER, 0)}));
    device.Render(PrimitiveType::TriangleStrip, vertices, Green);
    EXPECT_EQ(surface.pixel(44, 20), (Rgba{0, 255, 0, 255})) << "what was written through the mapping";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(VertexBufferTest, DrawCountStaysWithinTheCapacity)
{
    VertexBuffer vertices(4, PositionDecl(), Square);
    struct Case
    {
        int asked;
        int kept;
    };
    // Requests are held between zero and the capacity of 4. The case of 3 comes last because the
    // draw below uses the count it leaves.
    for (const Case c : {Case{-3, 0}, Case{9, 4}, Case{3, 3}})
    {
        vertices.SetDrawCount(c.asked);
        EXPECT_EQ(vertices.GetDrawCount(), c.kept) << c.asked;
    }
    device.Render(PrimitiveType::TriangleStrip, vertices, Green);
    EXPECT_EQ(surface.pixel(20, 20), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(surface.pixel(44, 44), (Rgba{0, 0, 0, 0})) << "three vertices make the first triangle only";

    const MemoryHeap before = g_vertexHeap;
    // A negative capacity is taken as zero, so no bytes are added to the heap count.
    const VertexBuffer none(-5, PositionDecl(), nullptr);
    EXPECT_EQ(none.GetCapacity(), 0);
    EXPECT_EQ(none.GetDrawCount(), 0);
    EXPECT_EQ(g_vertexHeap.bytes, before.bytes);
}

} // namespace
} // namespace zq
