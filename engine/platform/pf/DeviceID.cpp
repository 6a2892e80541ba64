/*
 * Passes both identifier requests to an owned DeviceIDImpl, which asks the host anew on each call.
 */
#include "pf/DeviceID.h"

#include "pf/DeviceIDImpl.h"

namespace pf
{

DeviceID::DeviceID() : m_impl(new DeviceIDImpl) {}

DeviceID::~DeviceID() = default;

lang::String DeviceID::getDeviceIDHash() const
{
    return m_impl->getDeviceIDHash();
}

lang::Array<unsigned char> DeviceID::getDeviceID() const
{
    return m_impl->getDeviceID();
}

} // namespace pf
