#include "pf/DeviceIDImpl.h"

#include "jni/JavaObject.h"

namespace pf
{

lang::String DeviceIDImpl::getDeviceIDHash() const
{
    const lang::Array<unsigned short> units =
        jni::JavaObject::activity().callObjectMethod("getUniqueIdHash", "()Ljava/lang/String;").units();
    // The hash is the host's: however long it is, only what the buffer holds is taken.
    char hash[MAX_HASH_LENGTH + 1] = {};
    for (int i = 0; i < units.size() && i < MAX_HASH_LENGTH; ++i)
    {
        hash[i] = static_cast<char>(units[i] & 0xFF);
    }
    return lang::String(hash);
}

lang::Array<unsigned char> DeviceIDImpl::getDeviceID() const
{
    const lang::Array<unsigned short> units =
        jni::JavaObject::activity().callObjectMethod("getUniqueId", "()Ljava/lang/String;").units();
    lang::Array<unsigned char> id;
    id.resize(units.size());
    for (int i = 0; i < units.size(); ++i)
    {
        id[i] = static_cast<unsigned char>(units[i] & 0xFF);
    }
    return id;
}

} // namespace pf
