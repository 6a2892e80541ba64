#pragma once

#include <jni.h>

#include <string>

namespace test
{

// The one in-process Java VM of a test binary, with the host classes on its class path and JNI
// checking on. Created on first use; a process can hold only one.
class Jvm
{
public:
    // The environment of the calling thread, which is attached on first use.
    static JNIEnv* env();
    // Binds native methods of a host class to functions of the test binary, as loading the library would.
    static void registerNatives(const char* className, const JNINativeMethod* methods, int count);
    // Fails the current test, with the Java stack trace, when a Java exception is pending; clears it.
    static bool checkNoException();
    // Sets a Java system property, as -D on the command line would.
    static void setSystemProperty(const char* name, const std::string& value);
    static std::string string(jstring text);
};

// A com.kelto.lu4m.MyRenderer over an asset folder and a data folder, and the calls a native export
// receives from it: the real environment and the real renderer object.
class Renderer
{
public:
    Renderer(const std::string& assetDir, const std::string& dataDir);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    JNIEnv* env() const { return m_env; }
    jobject object() const { return m_object; }

    template <class Export, class... Args> auto call(Export function, Args... args) const
    {
        return function(m_env, m_object, args...);
    }

private:
    JNIEnv* m_env;
    jobject m_object;
};

} // namespace test
