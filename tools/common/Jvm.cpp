#include "common/Jvm.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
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

// Set as the process begins to exit. The VM is never destroyed, so its threads run on while the statics
// of its library are torn down, and its periodic signal check then reports handlers as changed that
// nothing changed; what it prints from then on is not about the run.
std::atomic<bool> s_exiting{false};

void noteExit()
{
    s_exiting = true;
}

// The VM's own messages (the checks of -Xcheck:jni among them) go to standard error, so that a tool's
// standard output holds only the lines it prints.
jint JNICALL printToStandardError(FILE*, const char* format, va_list arguments)
{
    return s_exiting ? 0 : std::vfprintf(stderr, format, arguments);
}

JavaVM* createVm()
{
    std::string classPath = "-Djava.class.path=" + hostJar();
    std::string checkJni = "-Xcheck:jni";
    std::string headless = "-Djava.awt.headless=true";
    // The JVM's own signal use must not be mistaken for crashes of the native code.
    std::string signals = "-Xrs";
    std::string messages = "vfprintf";
    JavaVMOption options[] = {{classPath.data(), nullptr},
                              {checkJni.data(), nullptr},
                              {headless.data(), nullptr},
                              {signals.data(), nullptr},
                              {messages.data(), reinterpret_cast<void*>(&printToStandardError)}};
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
    std::call_once(created,
                   []
                   {
                       s_vm = createVm();
                       // Registered after the VM's library was loaded, so that it runs before the library's
                       // statics go.
                       std::atexit(noteExit);
                   });
    JNIEnv* env = nullptr;
    if (s_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_EDETACHED)
    {
        s_vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
    }
    return env;
}

} // namespace tools

// Sanitizer settings of every binary that starts the VM, so that it needs no environment; harmless in
// builds without sanitizers, where nothing asks for them.
extern "C"
{

    // A binary that starts the VM in-process leaves its signal handling to it; a test that provokes an
    // allocation failure gets a null result as in production.
    const char* __asan_default_options()
    {
        return "handle_segv=0:allow_user_segv_handler=1:use_sigaltstack=0:allocator_may_return_null=1";
    }

    // As under the address sanitizer, a provoked allocation failure gets a null result.
    const char* __tsan_default_options()
    {
        return "allocator_may_return_null=1";
    }

    // The JVM is not built with the thread sanitizer, which therefore cannot see its own synchronisation.
    const char* __tsan_default_suppressions()
    {
        return "called_from_lib:libjvm.so\ncalled_from_lib:libjava.so\ncalled_from_lib:libzip.so\n";
    }

    // The JVM keeps its allocations until the process ends.
    const char* __lsan_default_suppressions()
    {
        return "leak:libjvm.so\nleak:libjli.so\nleak:libjava.so\nleak:libzip.so\n";
    }

    // The leaks so suppressed are no news: a tool's error output stays its own message. The checker keeps
    // no record of the blocks that libraries opened at run time (the GL driver's) ask thread storage for:
    // in a GL test it could find such a record pointing nowhere at exit and die, failing a passing test.
    // The static thread storage is still scanned.
    const char* __lsan_default_options()
    {
        return "print_suppressions=0:intercept_tls_get_addr=0";
    }
}
