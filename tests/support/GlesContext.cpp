#include "GlesContext.h"

#include "gr/EGL_State.h"

namespace test
{

GlesContext::GlesContext(int width, int height) : m_ok(m_surface.create(width, height))
{
    // A new pbuffer's contents are undefined, and the driver hands back the memory of an earlier
    // test's surface: start from transparent black. The clear colour is GL's default already, so the
    // engine's state cache still matches.
    if (m_ok)
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Nothing the engine's state cache recorded of an earlier test's context, such as the texture that
    // a draw left bound, holds for this one.
    EGL_State::forgetContext();
}

GlesContext::Rgba GlesContext::pixel(int x, int y) const
{
    Rgba rgba{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

} // namespace test
