#pragma once

#include "lang/Object.h"
#include "lang/String.h"

namespace pf
{

// An empty settings store: this platform keeps no application settings.
class AppSettingsImpl : public lang::Object
{
public:
    bool isBoolean(const lang::String& key) const;
    bool isNumber(const lang::String& key) const;
    bool isString(const lang::String& key) const;
    // Throw lang::Exception "AppSettings::get... not supported".
    bool getBoolean(const lang::String& key) const;
    double getNumber(const lang::String& key) const;
    lang::String getString(const lang::String& key) const;
};

} // namespace pf
