#pragma once

#include "lang/String.h"

namespace UI
{

// The addresses of the link-redirect service, which forwards the legal pages and the trailer: the
// service's base address (a setting) with the platform, the edition, the version, the target and the
// store, inserted as they stand.
class LinkRedirect
{
public:
    static lang::String Address(const lang::String& target);
};

} // namespace UI
