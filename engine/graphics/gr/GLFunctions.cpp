/*
 * Holds the one table of OpenGL ES function pointers that gl() hands out. load fills it on first
 * use, while install replaces it and marks it as loaded, so a table installed beforehand keeps
 * load from looking anything up. gl() itself loads nothing, so one of the two has to run first.
 */
#include "gr/GLFunctions.h"

#include "gr/GraphicsException.h"
#include "lang/Format.h"

#include <EGL/egl.h>

namespace gr
{

namespace
{

GLFunctions s_table;
bool s_loaded = false;

template <class Function> void require(Function function, const char* name)
{
    if (!function)
    {
        lang::throwError(GraphicsException(lang::Format("OpenGL ES function {0} not found", name)));
    }
}

GLFunctions::ProcAddress lookUpWithEgl(const char* name)
{
    return eglGetProcAddress(name);
}

} // namespace

GLFunctions GLFunctions::lookUp(ProcLookup lookup)
{
    GLFunctions functions;
#define GR_GL_TAKE_CORE(name)                                                                                \
    functions.name = &::name;                                                                                \
    require(functions.name, #name);
// Extension functions are looked up by their spelled-out name at run time, whereas the core ones
// above are linked directly.
#define GR_GL_LOOK_UP_EXTENSION(name, type)                                                                  \
    functions.name = reinterpret_cast<type>(lookup(#name));                                                  \
    require(functions.name, #name);
    GR_GL_CORE_FUNCTIONS(GR_GL_TAKE_CORE)
    GR_GL_EXTENSION_FUNCTIONS(GR_GL_LOOK_UP_EXTENSION)
#undef GR_GL_TAKE_CORE
#undef GR_GL_LOOK_UP_EXTENSION
    return functions;
}

const GLFunctions& GLFunctions::load()
{
    if (!s_loaded)
    {
        // If a function is missing, lookUp throws before install runs, so the table stays
        // unchanged and the next load tries again.
        install(lookUp(lookUpWithEgl));
    }
    return s_table;
}

void GLFunctions::install(const GLFunctions& functions)
{
    s_table = functions;
    s_loaded = true;
}

const GLFunctions& gl()
{
    return s_table;
}

} // namespace gr
