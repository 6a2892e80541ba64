#include "jni/JavaObject.h"

#include "JniRecords.h"
#include "lang/Array.h"

namespace jni
{

namespace
{

// True when a Java exception was pending; it is cleared, since the call that raised it has failed.
bool clearException(JNIEnv* env)
{
    if (!env->ExceptionCheck())
    {
        return false;
    }
    env->ExceptionClear();
    return true;
}

lang::Array<jvalue> valuesOf(std::initializer_list<JavaArgument> arguments)
{
    lang::Array<jvalue> values;
    for (const JavaArgument& argument : arguments)
    {
        values.add(argument.value());
    }
    return values;
}

// Null, with no exception left pending, when the object's class has no such method.
jmethodID methodOf(JNIEnv* env, jobject object, const char* name, const char* signature)
{
    const jclass objectClass = env->GetObjectClass(object);
    const jmethodID method = env->GetMethodID(objectClass, name, signature);
    const bool missing = clearException(env) || !method;
    env->DeleteLocalRef(objectClass);
    return missing ? nullptr : method;
}

} // namespace

JavaObject::JavaObject(const char* className, const char* constructorSignature,
                       std::initializer_list<JavaArgument> arguments)
    : m_object(nullptr)
{
    JNIEnv* const env = s_env;
    if (!env)
    {
        return;
    }
    const jclass objectClass = env->FindClass(className);
    if (clearException(env) || !objectClass)
    {
        return;
    }
    const jmethodID constructor = env->GetMethodID(objectClass, "<init>", constructorSignature);
    if (!clearException(env) && constructor)
    {
        const lang::Array<jvalue> values = valuesOf(arguments);
        const jobject local = env->NewObjectA(objectClass, constructor, values.data());
        if (!clearException(env) && local)
        {
            m_object = env->NewGlobalRef(local);
        }
        if (local)
        {
            env->DeleteLocalRef(local);
        }
    }
    env->DeleteLocalRef(objectClass);
}

JavaObject::~JavaObject()
{
    if (m_object && s_env)
    {
        s_env->DeleteGlobalRef(m_object);
    }
}

bool JavaObject::hasMethod(const char* name, const char* signature) const
{
    JNIEnv* const env = s_env;
    return env && m_object && methodOf(env, m_object, name, signature);
}

bool JavaObject::callVoidMethod(const char* name, const char* signature,
                                std::initializer_list<JavaArgument> arguments) const
{
    JNIEnv* const env = s_env;
    if (!env || !m_object)
    {
        return false;
    }
    const jmethodID method = methodOf(env, m_object, name, signature);
    if (!method)
    {
        return false;
    }
    const lang::Array<jvalue> values = valuesOf(arguments);
    env->CallVoidMethodA(m_object, method, values.data());
    return !clearException(env);
}

} // namespace jni
