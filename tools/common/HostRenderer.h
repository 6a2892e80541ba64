#pragma once

#include <jni.h>

#include <string>

namespace tools
{

// A com.kelto.lu4m.MyRenderer of the host over an asset folder and a data folder, in the process's VM: the
// object whose environment and reference a native export receives, through which the library reads
// assets and calls into Java.
class HostRenderer
{
public:
    // std::runtime_error, with the Java exception described on standard error, when it cannot be made.
    HostRenderer(const std::string& assetDir, const std::string& dataDir);
    ~HostRenderer();
    HostRenderer(const HostRenderer&) = delete;
    HostRenderer& operator=(const HostRenderer&) = delete;

    JNIEnv* env() const { return m_env; }
    jobject object() const { return m_object; }

    // Calls a native export as the host would, with this renderer's environment and object.
    template <class Export, class... Args> auto call(Export function, Args... args) const
    {
        return function(m_env, m_object, args...);
    }

private:
    JNIEnv* m_env;
    jobject m_object;
};

} // namespace tools
