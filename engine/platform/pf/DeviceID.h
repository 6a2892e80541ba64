#pragma once

#include "lang/Array.h"
#include "lang/Object.h"
#include "lang/Ptr.h"
#include "lang/String.h"

namespace pf
{

class DeviceIDImpl;

// The device's identifier and its hash, as the host derives them.
class DeviceID : public lang::Object
{
public:
    DeviceID();
    ~DeviceID() override;

    // The hash as text of at most 127 characters, the low byte of each of its UTF-16 units: ASCII stays
    // as it is, and a unit whose low byte is zero ends the text.
    lang::String getDeviceIDHash() const;
    // The low byte of every UTF-16 unit of the identifier, without a terminating zero.
    lang::Array<unsigned char> getDeviceID() const;

private:
    lang::Ptr<DeviceIDImpl> m_impl;
};

} // namespace pf
