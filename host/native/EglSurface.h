#pragma once

#include <EGL/egl.h>

#include <string>

namespace host
{

// An OpenGL ES 1.1 context on an off-screen pbuffer, for running without a display. Mesa's
// surfaceless platform needs neither a window system nor a GPU.
class EglSurface
{
public:
    EglSurface() = default;
    ~EglSurface();
    EglSurface(const EglSurface&) = delete;
    EglSurface& operator=(const EglSurface&) = delete;

    // Creates the context and makes it current on the calling thread; false with error() set on failure.
    bool create(int width, int height);
    void destroy();
    bool makeCurrent();
    // Ends the frame: flushes what was drawn, then swaps.
    void swap();

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::string& error() const { return m_error; }

private:
    bool fail(const char* what);

    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLContext m_context = EGL_NO_CONTEXT;
    EGLSurface m_surface = EGL_NO_SURFACE;
    int m_width = 0;
    int m_height = 0;
    std::string m_error;
};

} // namespace host
