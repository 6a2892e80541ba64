/*
 * Passes each device query to an owned DeviceInfoImpl. Nothing is cached here, so a caller that
 * needs a value often may want to keep it.
 */
#include "pf/DeviceInfo.h"

#include "pf/DeviceInfoImpl.h"

namespace pf
{

DeviceInfo::DeviceInfo() : m_impl(new DeviceInfoImpl) {}

DeviceInfo::~DeviceInfo() = default;

lang::String DeviceInfo::getOSName() const
{
    return m_impl->getOSName();
}

lang::String DeviceInfo::getManufacturer() const
{
    return m_impl->getManufacturer();
}

lang::String DeviceInfo::getModel() const
{
    return m_impl->getModel();
}

lang::String DeviceInfo::getOSVersion() const
{
    return m_impl->getOSVersion();
}

} // namespace pf
