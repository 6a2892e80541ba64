#pragma once

#include "common/HostRenderer.h"

#include <jni.h>

#include <string>

namespace test
{

// The test binary's use of its one in-process Java VM (tools::Jvm: the host classes on the class path,
// JNI checking on), with failures reported to the running test.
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
using Renderer = tools::HostRenderer;

} // namespace test
