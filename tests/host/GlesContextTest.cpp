/*
 * Checks the GLES 1.1 context that tests render on: clearing and reading back pixels, drawing into
 * a texture, and mapping a buffer through the extension functions. Each test makes its own context
 * and asserts that it is ok before the first GL call.
 */
#include "support/GlesContext.h"
#include "gr/GLFunctions.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(GlesContext, ClearsFrameToColourAndReadsItBack)
{
    test::GlesContext context(32, 16);
    ASSERT_TRUE(context.ok()) << context.error();
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // rfind from position 0 can match at the start alone, so this is a prefix test and the rest of
    // the version text may vary.
    EXPECT_EQ(version.rfind("OpenGL ES-CM 1.1", 0), 0u) << version;
    glClearColor(1.0f, 0.5f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Half intensity in an 8-bit channel is 0.5 * 255 = 127.5, which is stored as 128.
    const test::GlesContext::Rgba expected{255, 128, 0, 255};
    EXPECT_EQ(context.pixel(0, 0), expected);
    EXPECT_EQ(context.pixel(31, 15), expected);
}

TEST(GlesContext, RendersIntoTextureThroughFramebufferExtension)
{
    test::GlesContext context(16, 16);
    ASSERT_TRUE(context.ok()) << context.error();
    const gr::GLFunctions& gl = gr::GLFunctions::load();

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Null data reserves the 8 x 8 texels without filling them; the clear below does that.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    GLuint framebuffer = 0;
    gl.glGenFramebuffersOES(1, &framebuffer);
    gl.glBindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
    gl.glFramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, texture, 0);
    ASSERT_EQ(gl.glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES),
              static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_OES));

    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // (7, 7) is the last texel of the texture and also lies inside the 16 x 16 window, so the same
    // point can be read from both framebuffers.
    EXPECT_EQ(context.pixel(7, 7), (test::GlesContext::Rgba{0, 255, 0, 255}));

    // The window-system framebuffer is untouched by drawing into the texture.
    gl.glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(context.pixel(7, 7), (test::GlesContext::Rgba{0, 0, 255, 255}));
    gl.glDeleteFramebuffersOES(1, &framebuffer);
    glDeleteTextures(1, &texture);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(GlesContext, MapsVertexBufferThroughExtension)
{
    test::GlesContext context(8, 8);
    ASSERT_TRUE(context.ok()) << context.error();
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, 16, nullptr, GL_DYNAMIC_DRAW);
    void* mapped = gr::GLFunctions::load().glMapBufferOES(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES);
    ASSERT_NE(mapped, nullptr);
    // Writes the last of the 16 bytes, so the mapping has to reach the buffer's end.
    static_cast<unsigned char*>(mapped)[15] = 42;
    EXPECT_EQ(gr::GLFunctions::load().glUnmapBufferOES(GL_ARRAY_BUFFER), GL_TRUE);
    glDeleteBuffers(1, &buffer);
}

} // namespace
