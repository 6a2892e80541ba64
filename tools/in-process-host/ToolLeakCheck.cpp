// Leak-checker settings of the tools that run the host in-process. Their host writes screenshots through
// the JVM's image libraries, after which the checker can find a thread-storage record of one of them that
// points nowhere and dies scanning it; so thread storage stays out of its scan here. What the C library
// and the loader keep only there (the dlerror buffer, a library's global-scope list) is then no leak.
// The test binaries, which keep the full scan, use the common settings of Jvm.cpp.
extern "C"
{

    const char* __lsan_default_suppressions()
    {
        return "leak:libjvm.so\nleak:libjli.so\nleak:libjava.so\nleak:libzip.so\n"
               "leak:add_to_global_resize\nleak:_dlerror_run\n";
    }

    const char* __lsan_default_options()
    {
        return "print_suppressions=0:use_tls=0";
    }
}
