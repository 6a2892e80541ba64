#pragma once

#include "EglSurface.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <array>
#include <cstdint>

namespace test
{

// A headless OpenGL ES 1.1 context, current on the creating thread, cleared to transparent black, with
// pixel read-back. The entry points the library does not export come from the engine's table
// (gr::GLFunctions).
class GlesContext
{
public:
    using Rgba = std::array<std::uint8_t, 4>;

    explicit GlesContext(int width = 64, int height = 64);

    bool ok() const { return m_ok; }
    const char* error() const { return m_surface.error().c_str(); }
    int width() const { return m_surface.width(); }
    int height() const { return m_surface.height(); }

    // The pixel at (x, y), counted from the bottom left as GL does.
    Rgba pixel(int x, int y) const;

private:
    host::EglSurface m_surface;
    bool m_ok;
};

} // namespace test
