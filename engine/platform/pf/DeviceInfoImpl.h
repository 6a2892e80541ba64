#pragma once

#include "lang/Object.h"
#include "lang/String.h"

namespace pf
{

// The build information from the static fields of the host's android.os.Build classes.
class DeviceInfoImpl : public lang::Object
{
public:
    lang::String getOSName() const;
    lang::String getManufacturer() const;
    lang::String getModel() const;
    lang::String getOSVersion() const;

    // The text of a static string field of the class (named with slashes); "Unknown" when the class,
    // the field or its value is missing.
    static lang::String getStaticField(const lang::String& className, const lang::String& fieldName);
};

} // namespace pf
