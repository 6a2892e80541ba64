/*
 * Reads and clears the log that the Java host keeps, by calling the static methods of its HostLog
 * class through JNI. The lines are copied into C++ strings, so the result stays valid after the
 * log is cleared.
 */
#include "HostLog.h"

#include "Jvm.h"

namespace test
{

namespace
{

// Returns a local reference that the caller must delete.
jclass hostLogClass(JNIEnv* env)
{
    return env->FindClass("com/kelto/lu4m/desktop/HostLog");
}

} // namespace

std::vector<std::string> hostLog()
{
    JNIEnv* const jni = Jvm::env();
    jclass log = hostLogClass(jni);
    jobject lines =
        jni->CallStaticObjectMethod(log, jni->GetStaticMethodID(log, "lines", "()Ljava/util/List;"));
    // Checked after each call into Java, because most JNI functions must not be called while an
    // exception is pending.
    Jvm::checkNoException();
    jclass list = jni->FindClass("java/util/List");
    const jint size = jni->CallIntMethod(lines, jni->GetMethodID(list, "size", "()I"));
    Jvm::checkNoException();
    const jmethodID get = jni->GetMethodID(list, "get", "(I)Ljava/lang/Object;");
    std::vector<std::string> result;
    for (jint i = 0; i < size; ++i)
    {
        jobject line = jni->CallObjectMethod(lines, get, i);
        Jvm::checkNoException();
        result.push_back(Jvm::string(static_cast<jstring>(line)));
        // Released inside the loop, so a long log does not pile up one local reference per line.
        jni->DeleteLocalRef(line);
    }
    jni->DeleteLocalRef(list);
    jni->DeleteLocalRef(lines);
    jni->DeleteLocalRef(log);
    return result;
}

std::vector<std::string> hostLog(const std::string& prefix)
{
    std::vector<std::string> matching;
    for (const std::string& line : hostLog())
    {
        // A line shorter than the prefix does not match, and an empty prefix matches every line.
        // The order of the log is kept.
        if (line.compare(0, prefix.size(), prefix) == 0)
        {
            matching.push_back(line);
        }
    }
    return matching;
}

void clearHostLog()
{
    JNIEnv* const jni = Jvm::env();
    jclass log = hostLogClass(jni);
    jni->CallStaticVoidMethod(log, jni->GetStaticMethodID(log, "clear", "()V"));
    jni->DeleteLocalRef(log);
    Jvm::checkNoException();
}

} // namespace test
