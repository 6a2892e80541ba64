/*
 * Forwards the language query to the LocaleImpl that each Locale creates for itself.
 */
#include "pf/Locale.h"

#include "pf/LocaleImpl.h"

namespace pf
{

Locale::Locale() : m_impl(new LocaleImpl) {}

Locale::~Locale() = default;

lang::Array<lang::String> Locale::getPreferedLanguages() const
{
    return m_impl->getPreferedLanguages();
}

} // namespace pf
