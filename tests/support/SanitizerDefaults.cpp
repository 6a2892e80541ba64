// Sanitizer settings every test binary starts with, so that a test run needs no environment.
// Harmless in builds without sanitizers: nothing asks for them there.

extern "C" {

// Tests that start a JVM in-process leave its signal handling to it; a test that provokes an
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
}
