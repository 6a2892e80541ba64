#include "GlesContext.h"

namespace test
{

GlesContext::GlesContext(int width, int height) : m_ok(m_surface.create(width, height)) {}

GlesContext::Rgba GlesContext::pixel(int x, int y) const
{
    Rgba rgba{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

} // namespace test
