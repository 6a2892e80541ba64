#include "common/Jvm.h"

#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>

namespace tools
{

namespace
{

JavaVM* s_vm = nullptr;

std::string hostJar()
{
    const char* fromEnvironment = std::getenv("LU4M_HOST_JAR");
    return fromEnvironment != nullptr && *fromEnvironment != 0 ? fromEnvironment : LU4M_HOST_JAR;
}

JavaVM* createVm()
{
    std::string classPath = "-Djava.class.path=" + hostJar();
    std::string checkJni = "-Xcheck:jni";
    std::string headless = "-Djava.awt.headless=true";
    // The JVM's own signal use must not be mistaken for crashes of the native code.
    std::string signals = "-Xrs";
    JavaVMOption options[] = {{classPath.data(), nullptr},
                              {checkJni.data(), nullptr},
                              {headless.data(), nullptr},
                              {signals.data(), nullptr}};
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_10;
    args.nOptions = sizeof options / sizeof options[0];
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK)
    {
        throw std::runtime_error("JNI_CreateJavaVM failed with class path " + hostJar());
    }
    return vm;
}

} // namespace

JNIEnv* Jvm::env()
{
    static std::once_flag created;
    std::call_once(created, [] { s_vm = createVm(); });
    JNIEnv* env = nullptr;
    if (s_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_EDETACHED)
    {
        s_vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
    }
    return env;
}

} // namespace tools
