/*
 * Checks that the GL function table is filled from the right sources, names an entry point it
 * cannot find, and is loaded just once.
 */
#include "gr/GLFunctions.h"

#include "gr/GraphicsException.h"
#include "support/ErrorMessage.h"

#include <gtest/gtest.h>

#include <EGL/egl.h>

#include <cstring>
#include <string>

namespace
{

using gr::GLFunctions;

// The lookup is passed as a plain function, so the name to withhold travels through this static.
// Set it before each lookUp, because strcmp cannot take null.
const char* s_missing = nullptr;

// eglGetProcAddress, but without one name.
GLFunctions::ProcAddress lookUpAllBut(const char* name)
{
    return std::strcmp(name, s_missing) == 0 ? nullptr : eglGetProcAddress(name);
}

TEST(GLFunctions, TakesCoreFunctionsFromTheLibraryAndExtensionsFromTheLookup)
{
    s_missing = "";
    const GLFunctions functions = GLFunctions::lookUp(lookUpAllBut);
    EXPECT_EQ(functions.glEnable, &::glEnable);
    EXPECT_EQ(reinterpret_cast<GLFunctions::ProcAddress>(functions.glBindFramebufferOES),
              eglGetProcAddress("glBindFramebufferOES"));
}

TEST(GLFunctions, MissingEntryPointIsNamed)
{
    for (const char* name : {"glBindFramebufferOES", "glUnmapBufferOES"})
    {
        s_missing = name;
        EXPECT_EQ(test::errorOf<gr::GraphicsException>([] { GLFunctions::lookUp(lookUpAllBut); }),
                  std::string("OpenGL ES function ") + name + " not found");
    }
}

TEST(GLFunctions, LoadsOnceAndServesTheInstalledTable)
{
    const GLFunctions& loaded = GLFunctions::load();
    // Comparing addresses shows that load() and gl() serve the same table, not equal copies.
    EXPECT_EQ(&loaded, &gr::gl());
    EXPECT_EQ(gr::gl().glViewport, &::glViewport);
    EXPECT_EQ(&GLFunctions::load(), &loaded);
}

} // namespace
