/*
 * Implements a store that has no keys: the type queries answer false and the getters throw. The
 * key is never looked at, so an empty or unknown one gets the same result.
 */
#include "pf/AppSettingsImpl.h"

#include "lang/Exception.h"

namespace pf
{

bool AppSettingsImpl::isBoolean(const lang::String&) const
{
    return false;
}

bool AppSettingsImpl::isNumber(const lang::String&) const
{
    return false;
}

bool AppSettingsImpl::isString(const lang::String&) const
{
    return false;
}

// No return statement follows because throwError leaves by exception; the message names the getter
// that was called.
bool AppSettingsImpl::getBoolean(const lang::String&) const
{
    lang::throwError(lang::Exception(lang::Format("AppSettings::getBoolean not supported")));
}

double AppSettingsImpl::getNumber(const lang::String&) const
{
    lang::throwError(lang::Exception(lang::Format("AppSettings::getNumber not supported")));
}

lang::String AppSettingsImpl::getString(const lang::String&) const
{
    lang::throwError(lang::Exception(lang::Format("AppSettings::getString not supported")));
}

} // namespace pf
