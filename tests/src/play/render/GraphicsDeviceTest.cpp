#include "play/render/GraphicsDevice.h"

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

class GraphicsDeviceTest : public test::GameGl
{
protected:
    GraphicsDeviceTest() : GameGl(800, 480) {}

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
    gl.clear();
    EXPECT_EQ(device.CreateFrameBuffer(target), 1);
    EXPECT_EQ(device.GetFrameBuffer(), 1);
    EXPECT_EQ(gl.count("glViewport"), 0);
    EXPECT_EQ(device.GetViewport().right, 800.0f);
    EXPECT_EQ(gl.count("glCheckFramebufferStatusOES"), 1);
    EXPECT_EQ(gr::gl().glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES),
              static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_OES))
        << "the new framebuffer stays bound";

    gl.clear();
    device.SetFrameBuffer(0);
    EXPECT_EQ(gl.calls(), (Calls{RecordingGL::call("glBindFramebufferOES", GL_FRAMEBUFFER_OES, 0),
                                 RecordingGL::call("glViewport", 0, 0, 800, 480)}));
    gl.clear();
    device.SetFrameBuffer(0);
    device.SetFrameBuffer(-1);
    EXPECT_TRUE(gl.calls().empty()) << "the current slot and a negative one change nothing";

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
    for (int i = 0; i < GraphicsDevice::MaxFrameBuffers; ++i)
    {
        ASSERT_EQ(device.CreateFrameBuffer(target), i);
    }
    gl.clear();
    EXPECT_EQ(device.CreateFrameBuffer(target), -1);
    EXPECT_EQ(device.CreateFrameBuffer(Window(10, 10, 1.0f)), -1);
    EXPECT_EQ(device.CreateFrameBuffer(32, 32), -1);
    EXPECT_TRUE(gl.calls().empty());
    EXPECT_EQ(device.GetFrameBuffer(), 3);
    device.DestroyFrameBuffer(4);
    device.DestroyFrameBuffer(-1);
    EXPECT_TRUE(gl.calls().empty()) << "indexes outside the four are ignored";
    target.Unload();
}

TEST_F(GraphicsDeviceTest, OffscreenFramebufferHasItsOwnRenderbuffersAndViewport)
{
    GraphicsDevice device;
    EXPECT_EQ(device.CreateFrameBuffer(32, 16), 0);
    EXPECT_EQ(gl.count("glGenRenderbuffersOES"), 2);
    EXPECT_EQ(gl.calls("glViewport"), (Calls{RecordingGL::call("glViewport", 0, 0, 32, 16)}));
    EXPECT_EQ(gr::gl().glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES),
              static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_OES));
    device.Clear(Color{0.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_EQ(surface.pixel(5, 5), (test::GlesContext::Rgba{0, 255, 0, 255}));
    gl.clear();
    device.DestroyFrameBuffer(0);
    EXPECT_EQ(gl.count("glDeleteFramebuffersOES"), 1);
    EXPECT_EQ(gl.count("glDeleteRenderbuffersOES"), 2);
}

TEST_F(GraphicsDeviceTest, BlendingModesSetTheirFactorsAndOthersLeaveTheState)
{
    struct Case
    {
        int mode;
        Calls calls;
    };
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
    device.SetState(GraphicsState{Color{1.0f, 0.5f, 0.0f, 1.0f}, false, true, BlendingType::Opaque});
    EXPECT_EQ(gl.calls(), (Calls{RecordingGL::call("glColor4ub", 255, 127, 0, 255),
                                 RecordingGL::call("glDisable", GL_CULL_FACE),
                                 RecordingGL::call("glEnable", GL_DEPTH_TEST),
                                 RecordingGL::call("glDisable", GL_BLEND)}));
}

TEST_F(GraphicsDeviceTest, ViewportTakesTheAbsoluteSizes)
{
    GraphicsDevice device;
    device.SetViewport(Rect{0.0f, 480.0f, 0.0f, 800.0f});
    device.SetViewport(Rect{480.0f, 0.0f, 0.0f, 800.0f});
    EXPECT_EQ(gl.calls(), (Calls{RecordingGL::call("glViewport", 0, 0, 800, 480),
                                 RecordingGL::call("glViewport", 0, 480, 800, 480)}));
}

} // namespace
} // namespace zq
