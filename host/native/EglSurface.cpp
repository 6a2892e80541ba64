/*
 * Builds an off-screen OpenGL ES context in EGL's required order: display, initialisation, API,
 * config, surface, context, then making it current. A failure at any of these steps goes through
 * fail(), which records the reason and undoes what was built. The display handle doubles as the
 * sign that there is something to release, so swap(), makeCurrent() and destroy() test it first.
 */
#include "EglSurface.h"

#include <EGL/eglext.h>
#include <GLES/gl.h>

#include <cstdio>

namespace host
{

EglSurface::~EglSurface()
{
    destroy();
}

// Returns false so that create() can return its result directly. The EGL error is read before
// destroy(), whose own EGL calls would replace it; destroy() leaves m_error alone.
bool EglSurface::fail(const char* what)
{
    char code[32];
    std::snprintf(code, sizeof code, " (EGL error 0x%04x)", static_cast<unsigned>(eglGetError()));
    m_error = std::string(what) + code;
    destroy();
    return false;
}

bool EglSurface::create(int width, int height)
{
    // Calling create() again replaces the earlier context, even when the new size is then refused.
    destroy();
    m_error.clear();
    if (width <= 0 || height <= 0)
    {
        m_error = "surface size must be positive";
        return false;
    }
    // The function belongs to an extension, so it is looked up at run time. If it is missing or
    // yields no display, the default display is tried instead.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay != nullptr)
        m_display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (m_display == EGL_NO_DISPLAY)
        m_display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (m_display == EGL_NO_DISPLAY)
        return fail("no EGL display");
    if (!eglInitialize(m_display, nullptr, nullptr))
        return fail("eglInitialize failed");
    // The bound API is per-thread state that eglCreateContext reads, so this must come before the
    // context is created.
    if (!eglBindAPI(EGL_OPENGL_ES_API))
        return fail("OpenGL ES is not available");

    // Pairs of name and value, ended by EGL_NONE. The colour and depth sizes are minimums, so the
    // chosen config may have more bits.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_DEPTH_SIZE,
                                       16,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // EGL reports success even when no config matches, so the count is tested as well.
    if (!eglChooseConfig(m_display, configAttributes, &config, 1, &count) || count < 1)
        return fail("no pbuffer config for OpenGL ES 1.1");

    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    m_surface = eglCreatePbufferSurface(m_display, config, surfaceAttributes);
    if (m_surface == EGL_NO_SURFACE)
        return fail("eglCreatePbufferSurface failed");

    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
    m_context = eglCreateContext(m_display, config, EGL_NO_CONTEXT, contextAttributes);
    if (m_context == EGL_NO_CONTEXT)
        return fail("eglCreateContext failed for OpenGL ES 1.1");
    // Stored before the last step that can fail; fail() sets both back to zero through destroy().
    m_width = width;
    m_height = height;
    if (!makeCurrent())
        return fail("eglMakeCurrent failed");
    return true;
}

bool EglSurface::makeCurrent()
{
    // Must be called on the thread that will draw, because a context is current per thread.
    // Returns false before create() and after destroy().
    return m_display != EGL_NO_DISPLAY &&
           eglMakeCurrent(m_display, m_surface, m_surface, m_context) == EGL_TRUE;
}

void EglSurface::swap()
{
    if (m_display == EGL_NO_DISPLAY)
        return;
    // A pbuffer has no back buffer, so the swap ends nothing: without the flush the driver keeps every
    // frame's commands, with copies of their vertex arrays, and the process grows by each frame.
    glFlush();
    eglSwapBuffers(m_display, m_surface);
}

void EglSurface::destroy()
{
    if (m_display == EGL_NO_DISPLAY)
        return;
    // The context is released first, because EGL puts off destroying a context or surface while it
    // is current.
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_context != EGL_NO_CONTEXT)
        eglDestroyContext(m_display, m_context);
    if (m_surface != EGL_NO_SURFACE)
        eglDestroySurface(m_display, m_surface);
    // The display stays initialised: terminating it unloads the driver, and a later context in the
    // same process would pay for loading it again.
    m_display = EGL_NO_DISPLAY;
    // With the handles reset, a second destroy(), such as the destructor's, returns at once.
    m_context = EGL_NO_CONTEXT;
    m_surface = EGL_NO_SURFACE;
    m_width = 0;
    m_height = 0;
}

} // namespace host
