#include "GlesContext.h"

#include <EGL/egl.h>

namespace test
{

namespace
{

template <class Function> void load(Function& function, const char* name)
{
    function = reinterpret_cast<Function>(eglGetProcAddress(name));
}

} // namespace

bool GlesExtensions::complete() const
{
    return genFramebuffers && deleteFramebuffers && bindFramebuffer && framebufferTexture2D &&
           checkFramebufferStatus && genRenderbuffers && deleteRenderbuffers && bindRenderbuffer &&
           renderbufferStorage && framebufferRenderbuffer && mapBuffer && unmapBuffer;
}

GlesContext::GlesContext(int width, int height) : m_ok(m_surface.create(width, height))
{
    if (!m_ok)
        return;
    load(m_extensions.genFramebuffers, "glGenFramebuffersOES");
    load(m_extensions.deleteFramebuffers, "glDeleteFramebuffersOES");
    load(m_extensions.bindFramebuffer, "glBindFramebufferOES");
    load(m_extensions.framebufferTexture2D, "glFramebufferTexture2DOES");
    load(m_extensions.checkFramebufferStatus, "glCheckFramebufferStatusOES");
    load(m_extensions.genRenderbuffers, "glGenRenderbuffersOES");
    load(m_extensions.deleteRenderbuffers, "glDeleteRenderbuffersOES");
    load(m_extensions.bindRenderbuffer, "glBindRenderbufferOES");
    load(m_extensions.renderbufferStorage, "glRenderbufferStorageOES");
    load(m_extensions.framebufferRenderbuffer, "glFramebufferRenderbufferOES");
    load(m_extensions.mapBuffer, "glMapBufferOES");
    load(m_extensions.unmapBuffer, "glUnmapBufferOES");
}

GlesContext::Rgba GlesContext::pixel(int x, int y) const
{
    Rgba rgba{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

} // namespace test
