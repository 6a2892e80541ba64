#pragma once

#include <jni.h>

namespace tools
{

// The one in-process Java VM of a tool or test binary, with the host classes on its class path (the jar
// of the build, or $LU4M_HOST_JAR) and JNI checking on. Created on first use; a process can hold only one.
class Jvm
{
public:
    // The environment of the calling thread, which is attached on first use. std::runtime_error when the
    // VM cannot be created.
    static JNIEnv* env();
};

} // namespace tools
