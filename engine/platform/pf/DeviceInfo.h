#pragma once

#include "lang/Object.h"
#include "lang/Ptr.h"
#include "lang/String.h"

namespace pf
{

class DeviceInfoImpl;

// The build information of the device; "Unknown" for whatever the host does not tell.
class DeviceInfo : public lang::Object
{
public:
    DeviceInfo();
    ~DeviceInfo() override;

    lang::String getOSName() const;
    lang::String getManufacturer() const;
    lang::String getModel() const;
    lang::String getOSVersion() const;

private:
    lang::Ptr<DeviceInfoImpl> m_impl;
};

} // namespace pf
