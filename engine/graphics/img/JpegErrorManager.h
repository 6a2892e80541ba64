#pragma once

#include "lang/String.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace img
{

// libjpeg's standard error manager with an exit that jumps back to the caller instead of ending the
// process, and with its messages silenced. Library errors thus leave through the library's own C frames
// by longjmp, never by a C++ throw; the caller then releases the library object and throws.
class JpegErrorManager
{
public:
    // Sets up the manager and returns it for the library object's err field. The caller sets jump with
    // setjmp before each library call that may fail, in a function that holds no objects with destructors.
    jpeg_error_mgr* install();
    // The library's text of the last error or warning.
    lang::String message();

    // First, so that the library's pointer to it is a pointer to the whole manager.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

} // namespace img
