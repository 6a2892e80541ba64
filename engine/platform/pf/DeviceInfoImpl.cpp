/*
 * Reads device details by reflection over JNI: a class is looked up by name, then one of its
 * static string fields is fetched and converted to text. Only the system name is a constant.
 */
#include "pf/DeviceInfoImpl.h"

#include "jni/JavaObject.h"
#include "lang/Debug.h"

namespace pf
{

lang::String DeviceInfoImpl::getOSName() const
{
    return "Android";
}

lang::String DeviceInfoImpl::getManufacturer() const
{
    return getStaticField("android/os/Build", "MANUFACTURER");
}

lang::String DeviceInfoImpl::getModel() const
{
    return getStaticField("android/os/Build", "MODEL");
}

// RELEASE belongs to the nested class VERSION, which JNI names with a dollar sign, not a dot or
// slash.
lang::String DeviceInfoImpl::getOSVersion() const
{
    return getStaticField("android/os/Build$VERSION", "RELEASE");
}

lang::String DeviceInfoImpl::getStaticField(const lang::String& className, const lang::String& fieldName)
{
    const jni::JavaObject buildClass = jni::JavaObject::findClass(className.c_str());
    // Checked before the field is read, so a missing class and a missing field are logged
    // separately.
    if (buildClass.isNull())
    {
        lang::Debug::printf("[deviceInfo] Class '%s' not found.", className.c_str());
        return "Unknown";
    }
    const jni::JavaObject value = buildClass.getStaticObjectField(fieldName.c_str(), "Ljava/lang/String;");
    if (value.isNull())
    {
        lang::Debug::printf("[deviceInfo] Failed to retrive value for static string '%s'.",
                            fieldName.c_str());
        return "Unknown";
    }
    return value.text();
}

} // namespace pf
