/*
 * Checks GraphicsDevice from two sides: the exact list of GL calls it issues, read from the
 * recorder gl, and the pixels that result, read from surface. The first fixture works at 800 x 480
 * and covers framebuffer slots, blending, state and viewport, with a device built in the test
 * body. The second keeps a device as a member and draws vertex buffers on a small surface with
 * known coordinates. The recorder accumulates, so a test empties it with gl.clear() just before
 * the step it measures. Vertex layouts, render states and buffer offsets come from small static
 * helpers, which keeps the expected numbers next to the draws.
 */
#include "play/render/GraphicsDevice.h"

#include "GameGl.h"
#include "gr/GLFunctions.h"
#include "support/Picture.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace zq
{
namespace
{

using test::RecordingGL;
using Calls = std::vector<std::string>;
using Rgba = test::GlesContext::Rgba;

class GraphicsDeviceTest : public test::GameGl
{
protected:
    GraphicsDeviceTest() : GameGl(800, 480) {}

    // Describes a window for the device to adopt. Fields not set here keep their defaults, and the
    // size is in units before scaling.
    static GraphicsDevice::FrameBuffer Window(int width, int height, float scale)
    {
        GraphicsDevice::FrameBuffer window;
        window.inUse = true;
        window.width = width;
        window.height = height;
        window.scale = scale;
        return window;
    }
};

TEST_F(GraphicsDeviceTest, AdoptedWindowIsSlotZeroWithItsScaledViewport)
{
    GraphicsDevice device;
    EXPECT_EQ(device.GetScale(), 1.0f) << "none current";
    EXPECT_TRUE(gl.calls().empty()) << "the constructor issues no GL call";
    // The viewport is the size times the scale: 400 x 2 = 800 and 240 x 2 = 480. The call list is
    // compared whole, so a framebuffer bind during adoption would fail the test.
    EXPECT_EQ(device.CreateFrameBuffer(Window(400, 240, 2.0f)), 0);
    EXPECT_EQ(device.GetFrameBuffer(), 0);
    EXPECT_EQ(device.GetScale(), 2.0f);
    EXPECT_EQ(gl.calls(), (Calls{RecordingGL::call("glViewport", 0, 0, 800, 480)})) << "no framebuffer bound";
}

TEST_F(GraphicsDeviceTest, RenderTextureFramebufferIsCompleteAndCurrentWithTheViewportKept)
{
    GraphicsDevice device;
    ASSERT_EQ(device.CreateFrameBuffer(Window(800, 480, 1.0f)), 0);
    Texture target;
    target.CreateBlank(512, 512, TextureFormat::RGBA8888, false);
    // Drops the calls made while adopting the window and creating the texture, so the counts below
    // belong to the render-texture framebuffer.
    gl.clear();
    EXPECT_EQ(device.CreateFrameBuffer(target), 1);
    EXPECT_EQ(device.GetFrameBuffer(), 1);
    // The target is 512 x 512, yet the viewport stays at the window's 800 x 480. A caller that
    // wants to fill the texture has to set the viewport itself, unlike with the overload that
    // takes a width and height.
    EXPECT_EQ(gl.count("glViewport"), 0);
    EXPECT_EQ(device.GetViewport().right, 800.0f);
    EXPECT_EQ(gl.count("glCheckFramebufferStatusOES"), 1);
    EXPECT_EQ(gr::gl().glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES),
              static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_OES))
        << "the new framebuffer stays bound";

    gl.clear();
    // Going back to the window binds framebuffer 0 first and then restores its scaled viewport.
    // The order is part of the expectation.
    device.SetFrameBuffer(0);
    EXPECT_EQ(gl.calls(), (Calls{RecordingGL::call("glBindFramebufferOES", GL_FRAMEBUFFER_OES, 0),
                                 RecordingGL::call("glViewport", 0, 0, 800, 480)}));
    gl.clear();
    device.SetFrameBuffer(0);
    device.SetFrameBuffer(-1);
    EXPECT_TRUE(gl.calls().empty()) << "the current slot and a negative one change nothing";

    // Slot 0 is current here, so this frees slot 1 without touching the current one. The next
    // creation takes slot 1 and makes it current, which is why destroying it again leaves -1 and
    // the scale falls back to 1.
    device.DestroyFrameBuffer(1);
    EXPECT_EQ(device.CreateFrameBuffer(target), 1) << "the lowest free slot again";
    device.DestroyFrameBuffer(1);
    EXPECT_EQ(device.GetFrameBuffer(), -1) << "the current slot was destroyed";
    EXPECT_EQ(device.GetScale(), 1.0f);
    target.Unload();
}

TEST_F(GraphicsDeviceTest, WithoutAFreeSlotCreationGivesMinusOneAndWritesNothing)
{
    GraphicsDevice device;
    Texture target;
    target.CreateBlank(64, 64, TextureFormat::RGBA8888, false);
    // Creation hands out slots in rising order and makes the new one current, so after the loop
    // the last slot, 3, is current. The failed creations below must leave that unchanged.
    for (int i = 0; i < GraphicsDevice::MaxFrameBuffers; ++i)
    {
        ASSERT_EQ(device.CreateFrameBuffer(target), i);
    }
    gl.clear();
    // The three ways to create a framebuffer are tried in turn, from a texture, from a window
    // description and from a size. A full table must be noticed before GL is called, or a GL
    // object would exist without a slot to own it.
    EXPECT_EQ(device.CreateFrameBuffer(target), -1);
    EXPECT_EQ(device.CreateFrameBuffer(Window(10, 10, 1.0f)), -1);
    EXPECT_EQ(device.CreateFrameBuffer(32, 32), -1);
    EXPECT_TRUE(gl.calls().empty());
    EXPECT_EQ(device.GetFrameBuffer(), 3);
    // Index 4 is the first past the end and -1 is the value a failed creation returns, so passing
    // that result on to DestroyFrameBuffer has no effect.
    device.DestroyFrameBuffer(4);
    device.DestroyFrameBuffer(-1);
    EXPECT_TRUE(gl.calls().empty()) << "indexes outside the four are ignored";
    target.Unload();
}

TEST_F(GraphicsDeviceTest, OffscreenFramebufferHasItsOwnRenderbuffersAndViewport)
{
    GraphicsDevice device;
    // No window was adopted, so the offscreen framebuffer gets slot 0. Slot 0 is simply the first
    // free one and not reserved for the window.
    EXPECT_EQ(device.CreateFrameBuffer(32, 16), 0);
    EXPECT_EQ(gl.count("glGenRenderbuffersOES"), 2);
    EXPECT_EQ(gl.calls("glViewport"), (Calls{RecordingGL::call("glViewport", 0, 0, 32, 16)}));
    EXPECT_EQ(gr::gl().glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES),
              static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_OES));
    device.Clear(Color{0.0f, 1.0f, 0.0f, 1.0f});
    // Pixels are read from the framebuffer that is bound. The green therefore shows that the clear
    // reached the offscreen one, which creation left bound.
    EXPECT_EQ(surface.pixel(5, 5), (test::GlesContext::Rgba{0, 255, 0, 255}));
    gl.clear();
    // The slot owns its framebuffer and both renderbuffers, and destroying it must release all
    // three.
    device.DestroyFrameBuffer(0);
    EXPECT_EQ(gl.count("glDeleteFramebuffersOES"), 1);
    EXPECT_EQ(gl.count("glDeleteRenderbuffersOES"), 2);
}

TEST_F(GraphicsDeviceTest, BlendingModesSetTheirFactorsAndOthersLeaveTheState)
{
    // The mode is a plain int so that the table can also hold values that select no blending, such
    // as 7 and -1.
    struct Case
    {
        int mode;
        Calls calls;
    };
    // Mode 0 just turns blending off, while modes 1 to 5 enable it before setting the factors.
    // With 0.5 drawn over 0.5, mode 3 gives 0.5 + 0.5 x (1 - 0.5) = 0.75 and mode 5 gives 0.5 x
    // 0.5 = 0.25. An empty list means that the earlier GL state stays in force.
    const Case cases[] = {
        {0, {RecordingGL::call("glDisable", GL_BLEND)}},
        {1,
         {RecordingGL::call("glEnable", GL_BLEND),
          RecordingGL::call("glBlendFunc", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)}},
        {2,
         {RecordingGL::call("glEnable", GL_BLEND), RecordingGL::call("glBlendFunc", GL_SRC_ALPHA, GL_ONE)}},
        {3,
         {RecordingGL::call("glEnable", GL_BLEND),
          RecordingGL::call("glBlendFunc", GL_ONE, GL_ONE_MINUS_SRC_COLOR)}},
        {4,
         {RecordingGL::call("glEnable", GL_BLEND),
          RecordingGL::call("glBlendFunc", GL_ONE, GL_ONE_MINUS_SRC_ALPHA)}},
        {5,
         {RecordingGL::call("glEnable", GL_BLEND), RecordingGL::call("glBlendFunc", GL_DST_COLOR, GL_ZERO)}},
        {7, {}},
        {-1, {}},
    };
    GraphicsDevice device;
    for (const Case& c : cases)
    {
        gl.clear();
        device.SetBlendingMode(static_cast<BlendingType::Enum>(c.mode));
        EXPECT_EQ(gl.calls(), c.calls) << c.mode;
    }
}

TEST_F(GraphicsDeviceTest, StateSetsColourCullingAndDepthThenBlending)
{
    GraphicsDevice device;
    // The colour is cut down to bytes and not rounded: 0.5 x 255 = 127.5 becomes 127. The two
    // flags are culling, then depth testing.
    device.SetState(GraphicsState{Color{1.0f, 0.5f, 0.0f, 1.0f}, false, true, BlendingType::Opaque});
    EXPECT_EQ(gl.calls(), (Calls{RecordingGL::call("glColor4ub", 255, 127, 0, 255),
                                 RecordingGL::call("glDisable", GL_CULL_FACE),
                                 RecordingGL::call("glEnable", GL_DEPTH_TEST),
                                 RecordingGL::call("glDisable", GL_BLEND)}));
}

TEST_F(GraphicsDeviceTest, ViewportTakesTheAbsoluteSizes)
{
    GraphicsDevice device;
    // The first two values are the vertical edges and the last two the horizontal ones. The first
    // vertical edge becomes the y origin even when it is the larger: {0, 480} gives y 0 and {480,
    // 0} gives y 480, both with a height of 480.
    device.SetViewport(Rect{0.0f, 480.0f, 0.0f, 800.0f});
    device.SetViewport(Rect{480.0f, 0.0f, 0.0f, 800.0f});
    EXPECT_EQ(gl.calls(), (Calls{RecordingGL::call("glViewport", 0, 0, 800, 480),
                                 RecordingGL::call("glViewport", 0, 480, 800, 480)}));
}

// Vertex-buffer drawing on a 64 x 64 surface, drawing units being pixels.
class DeviceDrawingTest : public test::GameGl
{
protected:
    void SetUp() override
    {
        GameGl::SetUp();
        test::DrawInPixels(64, 64);
        // Emptied last, so that calls made by the set-up do not count in a test.
        gl.clear();
    }

    // Builds a declaration from its elements in order. No offset is passed on, so the order given
    // here decides where an element lies in the vertex and must match the layout of the data.
    static VertexDecl Decl(std::initializer_list<VertexDeclElement> elements)
    {
        VertexDecl decl;
        for (const VertexDeclElement& e : elements)
        {
            decl.Add(e.components, e.type, e.usage);
        }
        return decl;
    }

    // Culling is off, so the winding of a triangle cannot hide it, and blending is off, so a
    // covered pixel takes exactly the drawn colour.
    static GraphicsState State(const Color& color, bool depthTest = false)
    {
        return GraphicsState{color, false, depthTest, BlendingType::Opaque};
    }

    // A buffer offset as the recorded pointer arguments show it.
    static const void* Offset(int bytes)
    {
        // The int is widened to pointer size before the cast. With a buffer bound, GL reads the
        // pointer argument as a byte offset into that buffer.
        return reinterpret_cast<const void*>(static_cast<uintptr_t>(bytes));
    }

    // Built before SetUp runs, which works because the constructor issues no GL call. No
    // framebuffer is adopted, so drawing goes to the surface unless a test creates one.
    GraphicsDevice device;
};

const Color White{1.0f, 1.0f, 1.0f, 1.0f};
const Color Orange{1.0f, 0.5f, 0.0f, 1.0f};
const Color Red{1.0f, 0.0f, 0.0f, 1.0f};
const Color Green{0.0f, 1.0f, 0.0f, 1.0f};

// Four packed floats, 16 bytes, in the order of the declaration used with them: position first,
// then texture coordinates.
struct TexturedVertex
{
    float x;
    float y;
    float u;
    float v;
};

TEST_F(DeviceDrawingTest, RendersWithAndWithoutIndicesAndTexture)
{
    const VertexDecl decl = Decl({{2, VertexElementType::Float, VertexElementUsage::Position},
                                  {2, VertexElementType::Float, VertexElementUsage::TexCoord0}});
    // The square covers pixels 16 to 48 both ways. Its two triangles meet on the diagonal from rb
    // to lt, where x + y = 64. The sampled pixel (20, 20) sums to 40 and (44, 44) to 88, so they
    // lie in different triangles and a missing one is noticed.
    const TexturedVertex lb{16, 16, 0, 0}, rb{48, 16, 1, 0}, lt{16, 48, 0, 1}, rt{48, 48, 1, 1};
    const TexturedVertex triangles[] = {lb, rb, lt, lt, rb, rt};
    const TexturedVertex corners[] = {lb, rb, lt, rt};
    // These name the same two triangles as the list above, with rb and lt used twice.
    const unsigned short cornerIndices[] = {0, 1, 2, 2, 1, 3};
    const VertexBuffer listed(6, decl, triangles);
    // Drawn in order its four vertices would make one triangle: only the indices fill the square.
    const VertexBuffer indexed(4, decl, corners);
    const IndexBuffer indices(6, cornerIndices);
    Texture texture;
    test::MakeQuadrantTexture(texture, 2);

    struct Case
    {
        const char* name;
        bool indexed;
        bool textured;
        Color color;
        Rgba bottomLeft;
        Rgba topRight;
    };
    // In the last case magenta times the red texel leaves red (255, 0, 0), and times the white
    // texel stays magenta (255, 0, 255). A texture drawn without the colour, or the colour without
    // the texture, would give other values.
    const Case cases[] = {
        {"plain", false, false, Orange, {255, 127, 0, 255}, {255, 127, 0, 255}},
        {"indexed", true, false, Orange, {255, 127, 0, 255}, {255, 127, 0, 255}},
        // The first texture row lies at v 0, the bottom; the state's colour modulates the texels.
        {"textured", false, true, White, {255, 0, 0, 255}, {255, 255, 255, 255}},
        {"indexed and textured",
         true,
         true,
         Color{1.0f, 0.0f, 1.0f, 1.0f},
         {255, 0, 0, 255},
         {255, 0, 255, 255}},
    };
    for (const Case& c : cases)
    {
        // The cases cover the same square, so without this clear a draw that did nothing could
        // pass on the pixels of the case before it.
        gr::gl().glClear(GL_COLOR_BUFFER_BIT);
        if (c.indexed && c.textured)
        {
            device.Render(PrimitiveType::TriangleList, indexed, indices, texture, State(c.color));
        }
        else if (c.indexed)
        {
            device.Render(PrimitiveType::TriangleList, indexed, indices, State(c.color));
        }
        else if (c.textured)
        {
            device.Render(PrimitiveType::TriangleList, listed, texture, State(c.color));
        }
        else
        {
            device.Render(PrimitiveType::TriangleList, listed, State(c.color));
        }
        EXPECT_EQ(surface.pixel(20, 20), c.bottomLeft) << c.name;
        EXPECT_EQ(surface.pixel(44, 44), c.topRight) << c.name;
        EXPECT_EQ(surface.pixel(8, 8), (Rgba{0, 0, 0, 0})) << c.name;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.name;
    }
    texture.Unload();
}

TEST_F(DeviceDrawingTest, IndicesReachingPastTheVertexBufferDrawNothing)
{
    const float corners[] = {16, 16, 48, 16, 16, 48, 48, 48};
    const VertexBuffer vertices(4, Decl({{2, VertexElementType::Float, VertexElementUsage::Position}}),
                                corners);
    // Four vertices allow indices 0 to 3, so 4 is the smallest that reaches outside.
    const unsigned short pastTheEnd[] = {0, 1, 4};
    const IndexBuffer indices(3, pastTheEnd);
    // Emptied after the buffers are built. The empty record below then shows that Render gives up
    // before it sets state or binds a buffer, not just before the draw call.
    gl.clear();
    device.Render(PrimitiveType::TriangleList, vertices, indices, State(Red));
    EXPECT_TRUE(gl.calls().empty());
    EXPECT_EQ(surface.pixel(20, 20), (Rgba{0, 0, 0, 0}));
}

TEST_F(DeviceDrawingTest, ShortPositionsAreScaledDownForTheirOwnDrawOnly)
{
    // Four units now span the 64 pixels. Raw 8192 lands at 1 unit, pixel 16, and 24576 at 3 units,
    // pixel 48, so pixels 20 and 44 are inside and 52 is outside.
    test::DrawInPixels(4, 4);
    // Units of 1/8192: the square from 1 to 3 units, 16 pixels a unit.
    const int16_t square[] = {8192, 8192, 24576, 8192, 8192, 24576, 24576, 24576};
    const VertexBuffer vertices(4, Decl({{2, VertexElementType::Short, VertexElementUsage::Position}}),
                                square);
    device.Render(PrimitiveType::TriangleStrip, vertices, State(Red));
    // If the scale of the first draw stayed in the matrix, this square would shrink to almost
    // nothing at the origin and the red one would still show. Green at both samples and one push
    // and pop for a draw rule that out.
    device.Render(PrimitiveType::TriangleStrip, vertices, State(Green));
    EXPECT_EQ(surface.pixel(20, 20), (Rgba{0, 255, 0, 255})) << "the second draw is not scaled twice";
    EXPECT_EQ(surface.pixel(44, 44), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(surface.pixel(52, 52), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(gl.count("glPushMatrix"), 2);
    EXPECT_EQ(gl.count("glPopMatrix"), 2);
}

TEST_F(DeviceDrawingTest, ElementsPointIntoTheBufferByTypeAndLeaveUnitZeroActive)
{
    // The type is an int so that the raw values 1 and 2 can be listed too. They are expected to
    // behave as floats of 4 bytes.
    struct Case
    {
        int type;
        GLenum glType;
        int size;
    };
    const Case cases[] = {
        {VertexElementType::Float, GL_FLOAT, 4},
        {1, GL_FLOAT, 4},
        {2, GL_FLOAT, 4},
        {VertexElementType::Short, GL_SHORT, 2},
        {VertexElementType::Byte, GL_BYTE, 1},
    };
    for (const Case& c : cases)
    {
        const auto type = static_cast<VertexElementType::Enum>(c.type);
        // Position and texture coordinates take the type under test, while the normal, the colour
        // and the last element stay fixed. A wrong element size therefore shifts the offsets of
        // what follows.
        const VertexDecl decl =
            Decl({{3, type, VertexElementUsage::Position},
                  {3, VertexElementType::Float, VertexElementUsage::Normal},
                  {2, type, VertexElementUsage::TexCoord1},
                  {4, VertexElementType::Byte, VertexElementUsage::Color},
                  {1, VertexElementType::Float, static_cast<VertexElementUsage::Enum>(6)}});
        // Elements are packed without padding. For Short, position takes 6 bytes, the normal 12,
        // texture coordinates 4, the colour 4 and the last element 4, which makes 30. The offsets
        // are then 0, 6, 18 and 22.
        const int stride = 5 * c.size + 12 + 4 + 4;
        // One vertex without data is enough, since this test sets pointers and draws nothing.
        const VertexBuffer vertices(1, decl, nullptr);
        gl.clear();
        device.BindVertexBuffer(vertices);
        // The bind has to come first: GL ties a pointer to the buffer bound at the moment the
        // pointer is set.
        EXPECT_EQ(gl.calls().front(), RecordingGL::call("glBindBuffer", GL_ARRAY_BUFFER, vertices.GetName()));
        EXPECT_EQ(gl.calls("glVertexPointer"),
                  (Calls{RecordingGL::call("glVertexPointer", 3, c.glType, stride, Offset(0))}))
            << c.type;
        EXPECT_EQ(gl.calls("glNormalPointer"),
                  (Calls{RecordingGL::call("glNormalPointer", GL_FLOAT, stride, Offset(3 * c.size))}));
        EXPECT_EQ(gl.calls("glTexCoordPointer"), (Calls{RecordingGL::call("glTexCoordPointer", 2, c.glType,
                                                                          stride, Offset(3 * c.size + 12))}))
            << c.type;
        // Colour bytes are passed as unsigned, although the same Byte type means GL_BYTE for
        // positions and texture coordinates.
        EXPECT_EQ(gl.calls("glColorPointer"), (Calls{RecordingGL::call("glColorPointer", 4, GL_UNSIGNED_BYTE,
                                                                       stride, Offset(5 * c.size + 12))}));
        EXPECT_EQ(gl.count("glEnableClientState"), 4) << "usage 6 is carried, not drawn";
        // The second set of coordinates belongs to unit 1. The client unit must return to 0
        // afterwards, or later texture pointers would go to the wrong unit.
        EXPECT_EQ(gl.calls("glClientActiveTexture"),
                  (Calls{RecordingGL::call("glClientActiveTexture", GL_TEXTURE1),
                         RecordingGL::call("glClientActiveTexture", GL_TEXTURE0)}));
        EXPECT_EQ(gl.calls().back(), RecordingGL::call("glActiveTexture", GL_TEXTURE0));

        gl.clear();
        device.UnbindVertexBuffer(vertices);
        // The arrays are switched off in the order of the declaration. One left enabled would be
        // read by a later draw that does not supply it.
        EXPECT_EQ(gl.calls("glDisableClientState"),
                  (Calls{RecordingGL::call("glDisableClientState", GL_VERTEX_ARRAY),
                         RecordingGL::call("glDisableClientState", GL_NORMAL_ARRAY),
                         RecordingGL::call("glDisableClientState", GL_TEXTURE_COORD_ARRAY),
                         RecordingGL::call("glDisableClientState", GL_COLOR_ARRAY)}));
        EXPECT_EQ(gl.calls("glClientActiveTexture"),
                  (Calls{RecordingGL::call("glClientActiveTexture", GL_TEXTURE1),
                         RecordingGL::call("glClientActiveTexture", GL_TEXTURE0)}));
        EXPECT_EQ(gl.calls().back(), RecordingGL::call("glBindBuffer", GL_ARRAY_BUFFER, 0));
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.type;
    }
}

TEST_F(DeviceDrawingTest, PointSpritesTakeTheirSizesFromTheBufferAttenuatedByDistance)
{
    // 16 bytes with the size at offset 12, the numbers expected of glPointSizePointerOES below.
    struct PointVertex
    {
        float x;
        float y;
        float z;
        float size;
    };
    const gr::GLFunctions& g = gr::gl();
    g.glMatrixMode(GL_PROJECTION);
    g.glLoadIdentity();
    // Puts the origin in the middle of the surface, at pixel 32, and makes room for depth -10.
    // Attenuation uses the distance from the eye, so it works under a parallel projection too.
    g.glOrthof(-32.0f, 32.0f, -32.0f, 32.0f, -20.0f, 20.0f);
    g.glMatrixMode(GL_MODELVIEW);
    const VertexDecl decl = Decl({{3, VertexElementType::Float, VertexElementUsage::Position},
                                  {1, VertexElementType::Float, VertexElementUsage::PointSize}});
    const PointVertex point{0.0f, 0.0f, -10.0f, 20.0f};
    const VertexBuffer vertices(1, decl, &point);

    // 10 units from the eye a size of 20 is drawn 20 / sqrt(0.1 x 10 x 10), some 6.3 pixels, wide. This
    // Mesa attenuates the glPointSize value in place of the array's while attenuation is on, so both are 20.
    g.glPointSize(20.0f);
    // The value 9 goes through the same checks as PointList and must also end in a GL_POINTS draw.
    for (const int type : {static_cast<int>(PrimitiveType::PointList), 9})
    {
        g.glClear(GL_COLOR_BUFFER_BIT);
        gl.clear();
        device.Render(static_cast<PrimitiveType::Enum>(type), vertices, State(White));
        EXPECT_EQ(gl.calls("glDrawArrays"), (Calls{RecordingGL::call("glDrawArrays", GL_POINTS, 0, 1)}))
            << type;
        EXPECT_EQ(gl.calls("glPointSizePointerOES"),
                  (Calls{RecordingGL::call("glPointSizePointerOES", GL_FLOAT, 16, Offset(12))}));
        EXPECT_EQ(gl.calls("glTexEnvi"), (Calls{RecordingGL::call("glTexEnvi", GL_POINT_SPRITE_OES,
                                                                  GL_COORD_REPLACE_OES, GL_TRUE)}));
        EXPECT_EQ(gl.count("glPointParameterfv"), 1);
        const test::Picture::Box box = test::Picture::fromFrame(64, 64).drawn();
        EXPECT_NEAR(box.width, 6, 1) << type;
        EXPECT_EQ(box.width, box.height) << type;
        EXPECT_EQ(surface.pixel(32, 32), (Rgba{255, 255, 255, 255})) << type;
        // Point sprites must be off again after the draw, or later points would have their texture
        // coordinates replaced.
        EXPECT_EQ(gl.calls("glDisable").back(), RecordingGL::call("glDisable", GL_POINT_SPRITE_OES));
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << type;
    }

    // Without the attenuation the array's own size shows: the pointer reaches the buffer's sizes.
    g.glPointSize(1.0f);
    g.glClear(GL_COLOR_BUFFER_BIT);
    device.BindVertexBuffer(vertices);
    const GLfloat constant[] = {1.0f, 0.0f, 0.0f};
    // The factors 1, 0, 0 divide the size by sqrt(1), which keeps it the same at every distance.
    // They are set after the bind so that they are the last ones given before the draw.
    g.glPointParameterfv(GL_POINT_DISTANCE_ATTENUATION, constant);
    g.glDrawArrays(GL_POINTS, 0, 1);
    device.UnbindVertexBuffer(vertices);
    // A 20 pixel point centred on 32 starts at 32 - 10 = 22 on both axes.
    EXPECT_EQ(test::Picture::fromFrame(64, 64).drawn(), (test::Picture::Box{22, 22, 20, 20}));
}

// The same square near (z 0.5) and far (z -0.5).
struct DepthSquares
{
    // Corners run left to right and bottom to top, the order in which a strip of four vertices
    // fills a square.
    static constexpr float Near[] = {16, 16, 0.5f, 48, 16, 0.5f, 16, 48, 0.5f, 48, 48, 0.5f};
    static constexpr float Far[] = {16, 16, -0.5f, 48, 16, -0.5f, 16, 48, -0.5f, 48, 48, -0.5f};
};

TEST_F(DeviceDrawingTest, DepthClearKeepsTheColours)
{
    const VertexDecl decl = Decl({{3, VertexElementType::Float, VertexElementUsage::Position}});
    const VertexBuffer nearSquare(4, decl, DepthSquares::Near);
    const VertexBuffer farSquare(4, decl, DepthSquares::Far);
    // The near square goes first, so the far one has to fail the depth test. In the reverse order
    // red would end on top even without one.
    device.Render(PrimitiveType::TriangleStrip, nearSquare, State(Red, true));
    device.Render(PrimitiveType::TriangleStrip, farSquare, State(Green, true));
    EXPECT_EQ(surface.pixel(32, 32), (Rgba{255, 0, 0, 255})) << "behind the near square";
    gl.clear();
    device.ClearDepth();
    EXPECT_EQ(gl.calls(), (Calls{RecordingGL::call("glClear", GL_DEPTH_BUFFER_BIT)}));
    EXPECT_EQ(surface.pixel(32, 32), (Rgba{255, 0, 0, 255}));
    // The draw that failed above now succeeds, because the depth left by the near square is gone.
    device.Render(PrimitiveType::TriangleStrip, farSquare, State(Green, true));
    EXPECT_EQ(surface.pixel(32, 32), (Rgba{0, 255, 0, 255}));
}

TEST_F(DeviceDrawingTest, OffscreenFramebufferTestsDepthAgainstItsOwnRenderbuffer)
{
    // The same size as the surface, so the viewport this sets still fits the projection from
    // SetUp.
    ASSERT_EQ(device.CreateFrameBuffer(64, 64), 0);
    device.Clear(Color{0.0f, 0.0f, 1.0f, 1.0f});
    const VertexDecl decl = Decl({{3, VertexElementType::Float, VertexElementUsage::Position}});
    const VertexBuffer nearSquare(4, decl, DepthSquares::Near);
    const VertexBuffer farSquare(4, decl, DepthSquares::Far);
    device.Render(PrimitiveType::TriangleStrip, nearSquare, State(Red, true));
    device.Render(PrimitiveType::TriangleStrip, farSquare, State(Green, true));
    // Without a depth buffer attached, GL lets every fragment pass the depth test and the later
    // green would win. Red therefore proves that the framebuffer has its own.
    EXPECT_EQ(surface.pixel(32, 32), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(surface.pixel(8, 8), (Rgba{0, 0, 255, 255}));
    // Deleting the bound framebuffer makes GL fall back to framebuffer 0, so the next pixel is
    // read from the window.
    device.DestroyFrameBuffer(0);
    EXPECT_EQ(surface.pixel(32, 32), (Rgba{0, 0, 0, 0})) << "the window was not drawn";
}

TEST_F(DeviceDrawingTest, TransformsAreLoadedIntoTheirMatrices)
{
    // Rows as the world's matrices hold them: the translation in the last.
    Mat4 pixels{};
    // Maps pixels to the -1 to 1 range of GL: 2 / 64 a pixel, less 1, so pixel 16 becomes 0.5 - 1
    // = -0.5. With the translation in elements 12 and 13 the array already has the order GL loads,
    // and no transposing is needed.
    pixels.m[0] = 2.0f / 64.0f;
    pixels.m[5] = 2.0f / 64.0f;
    pixels.m[10] = -1.0f;
    pixels.m[12] = -1.0f;
    pixels.m[13] = -1.0f;
    pixels.m[15] = 1.0f;
    // No rotation, just a move by (16, 24). The 8 x 8 square then covers x 16 to 24 and y 24 to
    // 32: (20, 28) is inside, (20, 20) is below it, and (4, 4) is where it would lie unmoved.
    const Mat4 shift(Axis::Z, 0.0f, Vec2{16.0f, 24.0f});
    // Leaves the modelview matrix selected, so the projection comes out right just if
    // SetProjectionTransform selects its own matrix first.
    gr::gl().glMatrixMode(GL_MODELVIEW);
    gr::gl().glLoadIdentity();
    device.SetProjectionTransform(pixels);
    device.SetModelViewTransform(shift);
    const float square[] = {0, 0, 8, 0, 0, 8, 8, 8};
    const VertexBuffer vertices(4, Decl({{2, VertexElementType::Float, VertexElementUsage::Position}}),
                                square);
    device.Render(PrimitiveType::TriangleStrip, vertices, State(Red));
    EXPECT_EQ(surface.pixel(20, 28), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(surface.pixel(4, 4), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(surface.pixel(20, 20), (Rgba{0, 0, 0, 0}));
}

} // namespace
} // namespace zq
