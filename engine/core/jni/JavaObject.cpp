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

// Looks the method up and calls it; false when there is no environment or object, the method is
// missing or the call threw.
template <class Call>
bool callMethod(jobject object, const char* name, const char* signature,
                std::initializer_list<JavaArgument> arguments, Call call)
{
    JNIEnv* const env = s_env;
    if (!env || !object)
    {
        return false;
    }
    const jmethodID method = methodOf(env, object, name, signature);
    if (!method)
    {
        return false;
    }
    const lang::Array<jvalue> values = valuesOf(arguments);
    call(env, method, values.data());
    return !clearException(env);
}

} // namespace

JavaObject::JavaObject(const char* className, const char* constructorSignature,
                       std::initializer_list<JavaArgument> arguments)
    : m_object(nullptr), m_owned(true)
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
    if (m_owned && m_object && s_env)
    {
        s_env->DeleteGlobalRef(m_object);
    }
}

JavaObject JavaObject::activity()
{
    return JavaObject(s_activityObject, false);
}

bool JavaObject::hasMethod(const char* name, const char* signature) const
{
    JNIEnv* const env = s_env;
    return env && m_object && methodOf(env, m_object, name, signature);
}

bool JavaObject::callVoidMethod(const char* name, const char* signature,
                                std::initializer_list<JavaArgument> arguments) const
{
    return callMethod(m_object, name, signature, arguments,
                      [this](JNIEnv* env, jmethodID method, const jvalue* values)
                      { env->CallVoidMethodA(m_object, method, values); });
}

bool JavaObject::callBooleanMethod(const char* name, const char* signature,
                                   std::initializer_list<JavaArgument> arguments) const
{
    jboolean answer = JNI_FALSE;
    const bool called = callMethod(m_object, name, signature, arguments,
                                   [this, &answer](JNIEnv* env, jmethodID method, const jvalue* values)
                                   { answer = env->CallBooleanMethodA(m_object, method, values); });
    return called && answer != JNI_FALSE;
}

} // namespace jni
