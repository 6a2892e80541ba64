/*
 * Hands out the installed environment, asserting first that there is one.
 */
#include "ui/widgets/ViewEnvironment.h"

#include <cassert>

namespace UI
{

ViewEnvironment& ViewEnvironment::Get()
{
    ViewEnvironment* const installed = Find();
    assert(installed != nullptr);
    return *installed;
}

} // namespace UI
