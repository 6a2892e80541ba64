#pragma once

#include "gr/EGL_Context.h"
#include "gr/EGL_State.h"
#include "gr/EGL_Texture.h"
#include "lang/Ptr.h"
#include "support/GlesContext.h"
#include "support/RecordingGL.h"

#include <gtest/gtest.h>

namespace test
{

// A real GLES 1.1 surface with a fresh GL context, the GL state cache back at the defaults of a freshly
// loaded library, every GL call recorded, and the engine's context on them. The log starts empty after
// the context's creation.
class EglContextFixture : public ::testing::Test
{
protected:
    explicit EglContextFixture(int width = 64, int height = 64) : surface(width, height) {}

    void SetUp() override
    {
        ASSERT_TRUE(surface.ok()) << surface.error();
        EGL_State::sm_defaults = EGL_State();
        EGL_State::sm_current = EGL_State::sm_defaults;
        context = create(surface.width(), surface.height(), gr::Context::ORIENTATION_0);
        gl.clear();
    }

    static gr::EGL_Context* create(int width, int height, gr::Context::OrientationType orientation)
    {
        return static_cast<gr::EGL_Context*>(gr::EGL_createContext(width, height, orientation));
    }

    // The pixel at (x, y) of the texture's level 0, row 0 first, read through a framebuffer of its own
    // (the calls are recorded); drawing goes back to the context's target.
    GlesContext::Rgba texel(const gr::Texture& texture, int x, int y)
    {
        const gr::GLFunctions& f = gr::gl();
        GLuint framebuffer = 0;
        f.glGenFramebuffersOES(1, &framebuffer);
        f.glBindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
        f.glFramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D,
                                    static_cast<const gr::EGL_Texture&>(texture).textureName(), 0);
        const GlesContext::Rgba rgba = surface.pixel(x, y);
        f.glBindFramebufferOES(GL_FRAMEBUFFER_OES, context ? context->renderTargetFramebuffer() : 0);
        f.glDeleteFramebuffersOES(1, &framebuffer);
        return rgba;
    }

    // Declared in this order so that the context goes first, then the recording, then the GL context.
    GlesContext surface;
    RecordingGL gl;
    lang::Ptr<gr::EGL_Context> context;
};

} // namespace test
