#include "img/JpegErrorManager.h"

#include <cstddef>
#include <type_traits>

namespace img
{

namespace
{

static_assert(std::is_standard_layout<JpegErrorManager>::value && offsetof(JpegErrorManager, manager) == 0,
              "the library's error pointer must be the manager's address");

void exitByJump(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1);
}

void outputNothing(j_common_ptr) {}

} // namespace

jpeg_error_mgr* JpegErrorManager::install()
{
    jpeg_std_error(&manager);
    manager.error_exit = exitByJump;
    manager.output_message = outputNothing;
    return &manager;
}

lang::String JpegErrorManager::message()
{
    // The standard formatter reads nothing but the error manager of the object it is given.
    jpeg_common_struct owner{};
    owner.err = &manager;
    char text[JMSG_LENGTH_MAX] = {};
    manager.format_message(&owner, text);
    return lang::String(text);
}

} // namespace img
