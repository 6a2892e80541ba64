/*
 * Answers a handful of JNI calls from an in-memory map of names to bytes. The constructor points a
 * JNI environment at the function table built here and stores it in s_env for the library to call
 * through. A read then runs as a name string, a method call, an array length and a region copy,
 * and the name and bytes pass between these calls in one shared request. That request has no lock
 * and holds a single file, so reads must not overlap.
 */
#include "support/AssetHost.h"

#include "JniRecords.h"

#include <cstdarg>
#include <cstring>

namespace fuzz
{

namespace
{

// The one name and the one file of a request in flight: the asset stream asks for one file at a time and
// releases both handles before it returns.
struct Request
{
    std::string name;
    std::string bytes;
};

Request s_request;
// The contents of these five bytes are not used. Their distinct addresses serve as the handles
// that the functions below return and compare.
char s_class;
char s_readFile;
char s_activity;
char s_nameHandle;
char s_arrayHandle;

jclass JNICALL getObjectClass(JNIEnv*, jobject)
{
    return reinterpret_cast<jclass>(&s_class);
}

jmethodID JNICALL getMethodID(JNIEnv*, jclass, const char* name, const char* signature)
{
    // Name and signature must both match; any other lookup gives a null id, which
    // callObjectMethodV answers with null.
    const bool readFile =
        std::strcmp(name, "readFile") == 0 && std::strcmp(signature, "(Ljava/lang/String;)[B") == 0;
    return readFile ? reinterpret_cast<jmethodID>(&s_readFile) : nullptr;
}

jboolean JNICALL exceptionCheck(JNIEnv*)
{
    return JNI_FALSE;
}

void JNICALL exceptionClear(JNIEnv*) {}

jstring JNICALL newStringUTF(JNIEnv*, const char* text)
{
    s_request.name = text;
    return reinterpret_cast<jstring>(&s_nameHandle);
}

// The C++ face of JNI calls the va_list form.
jobject JNICALL callObjectMethodV(JNIEnv*, jobject, jmethodID method, va_list arguments)
{
    const jstring name = va_arg(arguments, jstring);
    // A missing file is a null array and not a Java exception, since exceptionCheck always answers
    // false.
    if (method != reinterpret_cast<jmethodID>(&s_readFile) ||
        name != reinterpret_cast<jstring>(&s_nameHandle) ||
        !AssetHost::instance().read(s_request.name, s_request.bytes))
    {
        return nullptr;
    }
    return reinterpret_cast<jobject>(&s_arrayHandle);
}

jsize JNICALL getArrayLength(JNIEnv*, jarray)
{
    return static_cast<jsize>(s_request.bytes.size());
}

void JNICALL getByteArrayRegion(JNIEnv*, jbyteArray, jsize start, jsize length, jbyte* buffer)
{
    // The range is the caller's duty: start plus length must stay within what getArrayLength
    // returned.
    std::memcpy(buffer, s_request.bytes.data() + start, static_cast<size_t>(length));
}

void JNICALL deleteLocalRef(JNIEnv*, jobject) {}

JNINativeInterface_ makeTable()
{
    // The braces zero the table, so an entry not set below is a null function pointer. A further
    // JNI call made by the library needs its entry here.
    JNINativeInterface_ table{};
    table.GetObjectClass = getObjectClass;
    table.GetMethodID = getMethodID;
    table.ExceptionCheck = exceptionCheck;
    table.ExceptionClear = exceptionClear;
    table.NewStringUTF = newStringUTF;
    table.CallObjectMethodV = callObjectMethodV;
    table.GetArrayLength = getArrayLength;
    table.GetByteArrayRegion = getByteArrayRegion;
    table.DeleteLocalRef = deleteLocalRef;
    return table;
}

const JNINativeInterface_ s_table = makeTable();
JNIEnv s_environment;

} // namespace

AssetHost& AssetHost::instance()
{
    static AssetHost host;
    return host;
}

AssetHost::AssetHost() : m_hasFallback(false)
{
    s_environment.functions = &s_table;
    s_env = &s_environment;
    s_activityObject = reinterpret_cast<jobject>(&s_activity);
}

void AssetHost::put(const std::string& name, const std::string& bytes)
{
    m_files[name] = bytes;
}

void AssetHost::setFallback(const std::string& bytes)
{
    m_fallback = bytes;
    m_hasFallback = true;
}

bool AssetHost::read(const std::string& name, std::string& bytes) const
{
    const auto found = m_files.find(name);
    // A name that was put wins over the fallback. The flag, not an empty m_fallback, tells that
    // there is none, so an empty fallback still serves an empty file.
    if (found == m_files.end() && !m_hasFallback)
    {
        return false;
    }
    bytes = found != m_files.end() ? found->second : m_fallback;
    return true;
}

} // namespace fuzz
