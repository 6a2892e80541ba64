#include "EntryLayer.h"

#include "gr/EGL_State.h"
#include "support/GlesContext.h"
#include "support/Jvm.h"
#include "support/RecordingGL.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using test::GlesContext;
using test::RecordingGL;

using Calls = std::vector<std::string>;

const GlesContext::Rgba BACKGROUND{32, 64, 128, 255};
const GlesContext::Rgba WHITE{255, 255, 255, 255};

// The exports as the host calls them, on a real GL surface and a real renderer object.
class EntryLayerTest : public ::testing::Test
{
protected:
    EntryLayerTest() : surface(48, 32), renderer(assets.path(), data.path()) {}

    void SetUp() override
    {
        ASSERT_TRUE(surface.ok()) << surface.error();
        EGL_State::sm_current = EGL_State::sm_defaults;
    }

    void TearDown() override { renderer.call(Java_com_kelto_lu4m_MyRenderer_nativeDeinit); }

    jint init(int width, int height)
    {
        jstring path = renderer.env()->NewStringUTF(data.path().c_str());
        const jint result = renderer.call(Java_com_kelto_lu4m_MyRenderer_nativeInit, width, height, path);
        renderer.env()->DeleteLocalRef(path);
        return result;
    }

    jint update() { return renderer.call(Java_com_kelto_lu4m_MyRenderer_nativeUpdate); }

    // Behind the GL state cache, as the game's world drawing paints, so the cache goes back to its
    // defaults afterwards.
    static void paintWhite()
    {
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        EGL_State::sm_current = EGL_State::sm_defaults;
    }

    GlesContext surface;
    test::TempDir assets;
    test::TempDir data;
    test::Renderer renderer;
};

TEST_F(EntryLayerTest, EachFrameIsClearedByTheRenderingContext)
{
    ASSERT_EQ(init(48, 32), 1);
    RecordingGL gl;
    EXPECT_EQ(update(), 1);
    EXPECT_EQ(surface.pixel(0, 0), BACKGROUND);
    EXPECT_EQ(surface.pixel(47, 31), BACKGROUND);
    EXPECT_EQ(gl.count("glClear"), 1);
    // Everything else is cached now: the next frame only clears, with depth writes on for the clear only.
    gl.clear();
    EXPECT_EQ(update(), 1);
    EXPECT_EQ(gl.calls(), (Calls{RecordingGL::call("glDepthMask", GL_TRUE),
                                 RecordingGL::call("glClear", GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT),
                                 RecordingGL::call("glDepthMask", GL_FALSE)}));
}

TEST_F(EntryLayerTest, ResizeResetsTheContextsSurface)
{
    ASSERT_EQ(init(24, 16), 1);
    RecordingGL gl;
    renderer.call(Java_com_kelto_lu4m_MyRenderer_nativeResize, 48, 32);
    renderer.call(Java_com_kelto_lu4m_MyRenderer_nativeResize, 48, 32);
    EXPECT_EQ(gl.calls("glViewport"), Calls{RecordingGL::call("glViewport", 0, 0, 48, 32)});
}

// Under the address sanitizer the exit of the test's process checks that neither context left anything.
TEST_F(EntryLayerTest, InitDeinitAndInitAgainStartAfresh)
{
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_EQ(init(48, 32), 1) << round;
        paintWhite();
        EXPECT_EQ(update(), 1);
        EXPECT_EQ(surface.pixel(20, 10), BACKGROUND) << round;
        renderer.call(Java_com_kelto_lu4m_MyRenderer_nativeDeinit);
        EXPECT_EQ(EGL_State::sm_current.capabilities.size(), 0) << round;
    }
    // Without a context a frame draws nothing and goes on.
    paintWhite();
    EXPECT_EQ(update(), 1);
    EXPECT_EQ(surface.pixel(20, 10), WHITE);
}

} // namespace
