#pragma once

#include "lang/Array.h"
#include "lang/Object.h"
#include "lang/String.h"

namespace pf
{

// The language of the host's default Java locale.
class LocaleImpl : public lang::Object
{
public:
    lang::Array<lang::String> getPreferedLanguages() const;
};

} // namespace pf
