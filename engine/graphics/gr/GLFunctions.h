/*
 * Collects the OpenGL ES 1.1 entry points in two macro lists and expands both into the function
 * pointer members of one table class. The lists differ in how an entry gets its type: a core name
 * takes it from the prototype in gl.h, while an extension name carries its own pointer type beside
 * it. Every member starts as null, so a table must be filled before a call goes through it.
 * Callers reach the table in use through gl(), which depends on load having succeeded, and install
 * changes what those callers reach from then on.
 */
#pragma once

#include <GLES/gl.h>
#include <GLES/glext.h>

namespace gr
{

// The core entry points, exported by libGLESv1_CM.
#define GR_GL_CORE_FUNCTIONS(X)                                                                              \
    X(glActiveTexture)                                                                                       \
    X(glBindBuffer)                                                                                          \
    X(glBindTexture)                                                                                         \
    X(glBlendFunc)                                                                                           \
    X(glBufferData)                                                                                          \
    X(glClear)                                                                                               \
    X(glClearColor)                                                                                          \
    X(glClientActiveTexture)                                                                                 \
    X(glColor4f)                                                                                             \
    X(glColor4ub)                                                                                            \
    X(glColorPointer)                                                                                        \
    X(glCompressedTexImage2D)                                                                                \
    X(glDeleteBuffers)                                                                                       \
    X(glDeleteTextures)                                                                                      \
    X(glDepthFunc)                                                                                           \
    X(glDepthMask)                                                                                           \
    X(glDisable)                                                                                             \
    X(glDisableClientState)                                                                                  \
    X(glDrawArrays)                                                                                          \
    X(glDrawElements)                                                                                        \
    X(glEnable)                                                                                              \
    X(glEnableClientState)                                                                                   \
    X(glFinish)                                                                                              \
    X(glFrontFace)                                                                                           \
    X(glGenBuffers)                                                                                          \
    X(glGenTextures)                                                                                         \
    X(glGetIntegerv)                                                                                         \
    X(glGetString)                                                                                           \
    X(glLightfv)                                                                                             \
    X(glLineWidth)                                                                                           \
    X(glLoadIdentity)                                                                                        \
    X(glLoadMatrixf)                                                                                         \
    X(glMaterialfv)                                                                                          \
    X(glMatrixMode)                                                                                          \
    X(glNormalPointer)                                                                                       \
    X(glOrthof)                                                                                              \
    X(glPopMatrix)                                                                                           \
    X(glPixelStorei)                                                                                         \
    X(glPointParameterfv)                                                                                    \
    X(glPointSize)                                                                                           \
    X(glPointSizePointerOES)                                                                                 \
    X(glPushMatrix)                                                                                          \
    X(glReadPixels)                                                                                          \
    X(glRotatef)                                                                                             \
    X(glScalef)                                                                                              \
    X(glScissor)                                                                                             \
    X(glTexCoordPointer)                                                                                     \
    X(glTexEnvfv)                                                                                            \
    X(glTexEnvi)                                                                                             \
    X(glTexImage2D)                                                                                          \
    X(glTexParameteri)                                                                                       \
    X(glTexSubImage2D)                                                                                       \
    X(glTranslatef)                                                                                          \
    X(glVertexPointer)                                                                                       \
    X(glViewport)

// The extension entry points that the library does not export; EGL hands them out.
#define GR_GL_EXTENSION_FUNCTIONS(X)                                                                         \
    X(glBindFramebufferOES, PFNGLBINDFRAMEBUFFEROESPROC)                                                     \
    X(glBindRenderbufferOES, PFNGLBINDRENDERBUFFEROESPROC)                                                   \
    X(glCheckFramebufferStatusOES, PFNGLCHECKFRAMEBUFFERSTATUSOESPROC)                                       \
    X(glDeleteFramebuffersOES, PFNGLDELETEFRAMEBUFFERSOESPROC)                                               \
    X(glDeleteRenderbuffersOES, PFNGLDELETERENDERBUFFERSOESPROC)                                             \
    X(glFramebufferRenderbufferOES, PFNGLFRAMEBUFFERRENDERBUFFEROESPROC)                                     \
    X(glFramebufferTexture2DOES, PFNGLFRAMEBUFFERTEXTURE2DOESPROC)                                           \
    X(glGenFramebuffersOES, PFNGLGENFRAMEBUFFERSOESPROC)                                                     \
    X(glGenRenderbuffersOES, PFNGLGENRENDERBUFFERSOESPROC)                                                   \
    X(glMapBufferOES, PFNGLMAPBUFFEROESPROC)                                                                 \
    X(glRenderbufferStorageOES, PFNGLRENDERBUFFERSTORAGEOESPROC)                                             \
    X(glUnmapBufferOES, PFNGLUNMAPBUFFEROESPROC)

// The one table of OpenGL ES 1.1 entry points through which the graphics engine and the game's own
// device layer make every GL call, looked up once. Replacing the table (tests put a recording one in)
// redirects every call without touching the callers.
class GLFunctions
{
public:
    using ProcAddress = void (*)();
    using ProcLookup = ProcAddress (*)(const char* name);

// Turns one core name into a member that has the name of the GL function and points to that same
// function's type. For glClear it expands to "decltype(&::glClear) glClear = nullptr;", a pointer
// to a function that takes a GLbitfield and returns nothing. The leading :: makes the type come
// from the global function and not from the member being declared under the same name. Nothing is
// called or linked here, since decltype only looks at the type. The prototype must be visible,
// though, so a misspelt name in the core list fails to compile at this expansion.
#define GR_GL_DECLARE_CORE(name) decltype(&::name) name = nullptr;
// The pointer type is spelled out here because glext.h declares the extension prototypes only when
// GL_GLEXT_PROTOTYPES is defined, while its PFN...PROC types do not depend on that. A lookup hands
// back the general type void (*)(), which has to be converted to the exact type of the member
// before the call, as calling through another function type is undefined. The name and the type in
// a list row must therefore belong together: glMapBufferOES needs PFNGLMAPBUFFEROESPROC, whose
// function returns a pointer, and the compiler does not notice when a row pairs a name with
// another function's type.
#define GR_GL_DECLARE_EXTENSION(name, type) type name = nullptr;
    // These two expansions declare the whole data of the class, in the order of the lists. A new
    // entry point needs one new row in a list and no edit here, and a name that stands in both
    // lists is refused as a duplicate member. The two helper macros are undefined again right
    // afterwards, but the lists stay defined, so that a source file can expand them with a macro
    // of its own and treat each entry alike. As the members are plain pointers, copying a table
    // copies the pointers, and a single one can be replaced by assigning to it.
    GR_GL_CORE_FUNCTIONS(GR_GL_DECLARE_CORE)
    GR_GL_EXTENSION_FUNCTIONS(GR_GL_DECLARE_EXTENSION)
#undef GR_GL_DECLARE_CORE
#undef GR_GL_DECLARE_EXTENSION

    // The core functions as the library exports them and the extensions from the lookup. Throws
    // gr::GraphicsException "OpenGL ES function {0} not found" naming the first one it lacks.
    static GLFunctions lookUp(ProcLookup lookup);
    // The table in use; the first call looks it up with eglGetProcAddress, and a failed look-up is tried
    // again by the next call.
    static const GLFunctions& load();
    // Puts a table in place of the one in use.
    static void install(const GLFunctions& functions);
};

// The table in use. Only valid once GLFunctions::load has succeeded, as every rendering context's
// creation makes sure.
const GLFunctions& gl();

} // namespace gr
