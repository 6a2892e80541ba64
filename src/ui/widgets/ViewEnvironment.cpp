#include "ui/widgets/ViewEnvironment.h"

#include <cassert>

namespace UI
{

namespace
{

ViewEnvironment* g_installed = nullptr;

} // namespace

ViewEnvironment& ViewEnvironment::Get()
{
    assert(g_installed != nullptr);
    return *g_installed;
}

ViewEnvironment::ViewEnvironment()
{
    g_installed = this;
}

ViewEnvironment::~ViewEnvironment()
{
    if (g_installed == this)
    {
        g_installed = nullptr;
    }
}

} // namespace UI
