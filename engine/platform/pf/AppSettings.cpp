/*
 * Forwards each settings query to an AppSettingsImpl created with the object, which keeps the
 * implementation out of the public header. Callers should test a key with the matching is-method
 * first, because a getter throws here.
 */
#include "pf/AppSettings.h"

#include "pf/AppSettingsImpl.h"

namespace pf
{

AppSettings::AppSettings() : m_impl(new AppSettingsImpl) {}

// Defined here because the header only forward-declares AppSettingsImpl.
AppSettings::~AppSettings() = default;

bool AppSettings::isBoolean(const lang::String& key) const
{
    return m_impl->isBoolean(key);
}

bool AppSettings::isNumber(const lang::String& key) const
{
    return m_impl->isNumber(key);
}

bool AppSettings::isString(const lang::String& key) const
{
    return m_impl->isString(key);
}

bool AppSettings::getBoolean(const lang::String& key) const
{
    return m_impl->getBoolean(key);
}

double AppSettings::getNumber(const lang::String& key) const
{
    return m_impl->getNumber(key);
}

lang::String AppSettings::getString(const lang::String& key) const
{
    return m_impl->getString(key);
}

} // namespace pf
