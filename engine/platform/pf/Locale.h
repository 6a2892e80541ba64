#pragma once

#include "lang/Array.h"
#include "lang/Object.h"
#include "lang/Ptr.h"
#include "lang/String.h"

namespace pf
{

class LocaleImpl;

// The user's language, as the host's locale names it ("en_US").
class Locale : public lang::Object
{
public:
    Locale();
    ~Locale() override;

    // Most preferred first; on this platform exactly one entry, empty when the host names none.
    lang::Array<lang::String> getPreferedLanguages() const;

private:
    lang::Ptr<LocaleImpl> m_impl;
};

} // namespace pf
