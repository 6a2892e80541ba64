#pragma once

#include "lang/Object.h"
#include "lang/Ptr.h"
#include "lang/String.h"

namespace pf
{

class AppSettingsImpl;

// The platform's store of application settings. This platform has none: every query answers false,
// and every getter throws lang::Exception.
class AppSettings : public lang::Object
{
public:
    AppSettings();
    ~AppSettings() override;

    bool isBoolean(const lang::String& key) const;
    bool isNumber(const lang::String& key) const;
    bool isString(const lang::String& key) const;
    bool getBoolean(const lang::String& key) const;
    double getNumber(const lang::String& key) const;
    lang::String getString(const lang::String& key) const;

private:
    lang::Ptr<AppSettingsImpl> m_impl;
};

} // namespace pf
