#include "io/FileInputStream.h"

#include "JniRecords.h"
#include "io/openFailure.h"

namespace io
{

namespace
{

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// JNI takes names as modified UTF-8, and anything else is undefined there: only one- to three-byte
// sequences are let through.
bool isModifiedUtf8(const char* text)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0)
    {
        int continuations = 0;
        if (*p < 0x80)
        {
            continuations = 0;
        }
        else if (*p >= 0xC0 && *p < 0xE0)
        {
            continuations = 1;
        }
        else if (*p >= 0xE0 && *p < 0xF0)
        {
            continuations = 2;
        }
        else
        {
            return false;
        }
        ++p;
        for (int i = 0; i < continuations; ++i, ++p)
        {
            if (!isContinuation(*p))
            {
                return false;
            }
        }
    }
    return true;
}

// True when a Java exception is pending; it is cleared, since the call that raised it has failed.
bool clearException(JNIEnv* env)
{
    if (!env->ExceptionCheck())
    {
        return false;
    }
    env->ExceptionClear();
    return true;
}

// Copies the array into content; false when Java refused.
bool copyArray(JNIEnv* env, jbyteArray bytes, ByteArrayInputStream& content)
{
    const jsize length = env->GetArrayLength(bytes);
    content.reset(nullptr, length);
    if (length > 0)
    {
        env->GetByteArrayRegion(bytes, 0, length, reinterpret_cast<jbyte*>(content.data()));
    }
    return !clearException(env);
}

// Asks the calling activity's readFile for the whole file; false when it has none or the call failed.
bool fetchAsset(JNIEnv* env, jobject activity, const lang::String& name, ByteArrayInputStream& content)
{
    if (!isModifiedUtf8(name.c_str()))
    {
        return false;
    }
    const jclass activityClass = env->GetObjectClass(activity);
    const jmethodID readFile = env->GetMethodID(activityClass, "readFile", "(Ljava/lang/String;)[B");
    bool fetched = false;
    if (!clearException(env) && readFile)
    {
        const jstring javaName = env->NewStringUTF(name.c_str());
        if (!clearException(env) && javaName)
        {
            const jobject result = env->CallObjectMethod(activity, readFile, javaName);
            const bool failed = clearException(env);
            if (result)
            {
                fetched = !failed && copyArray(env, static_cast<jbyteArray>(result), content);
                env->DeleteLocalRef(result);
            }
            env->DeleteLocalRef(javaName);
        }
    }
    env->DeleteLocalRef(activityClass);
    return fetched;
}

} // namespace

FileInputStream::FileInputStream(const lang::String& name) : m_name(name)
{
    if (!s_env || !s_activityObject || !fetchAsset(s_env, s_activityObject, name, m_content))
    {
        throw openFailure(name);
    }
}

int FileInputStream::read(void* data, int size)
{
    return m_content.read(data, size);
}

int FileInputStream::skip(int count)
{
    return m_content.skip(count);
}

bool FileInputStream::seek(int offset, SeekMode mode)
{
    return m_content.seek(offset, mode);
}

int FileInputStream::available() const
{
    return m_content.available();
}

lang::String FileInputStream::toString() const
{
    return m_name;
}

} // namespace io
