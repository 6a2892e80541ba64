#pragma once

#include "EglSurface.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <array>
#include <cstdint>

namespace test
{

// The extension entry points that this GLES 1.1 library does not export; EGL hands them out.
struct GlesExtensions
{
    PFNGLGENFRAMEBUFFERSOESPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSOESPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFEROESPROC bindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DOESPROC framebufferTexture2D = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSOESPROC checkFramebufferStatus = nullptr;
    PFNGLGENRENDERBUFFERSOESPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSOESPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFEROESPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEOESPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFEROESPROC framebufferRenderbuffer = nullptr;
    PFNGLMAPBUFFEROESPROC mapBuffer = nullptr;
    PFNGLUNMAPBUFFEROESPROC unmapBuffer = nullptr;

    bool complete() const;
};

// A headless OpenGL ES 1.1 context, current on the creating thread, with pixel read-back.
class GlesContext
{
public:
    using Rgba = std::array<std::uint8_t, 4>;

    explicit GlesContext(int width = 64, int height = 64);

    bool ok() const { return m_ok; }
    const char* error() const { return m_surface.error().c_str(); }
    int width() const { return m_surface.width(); }
    int height() const { return m_surface.height(); }
    const GlesExtensions& extensions() const { return m_extensions; }

    // The pixel at (x, y), counted from the bottom left as GL does.
    Rgba pixel(int x, int y) const;

private:
    host::EglSurface m_surface;
    GlesExtensions m_extensions;
    bool m_ok;
};

} // namespace test
