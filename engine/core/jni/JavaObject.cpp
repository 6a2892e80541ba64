/*
 * Wraps Java references and makes JNI calls that report failure through the return value and leave
 * no exception pending. An instance or static call looks the method up by name and signature,
 * converts the arguments in CallValues, runs the JNI function passed as a lambda and clears what
 * it threw. The shared s_env is read on each call, and while it is null calls fail quietly. A
 * JavaObject's ownership tells its destructor whether to delete a global reference, a local one or
 * none.
 */
#include "jni/JavaObject.h"

#include "JniRecords.h"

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
    // Few JNI functions may be called while an exception is pending, so it has to go before the
    // next call.
    env->ExceptionClear();
    return true;
}

// The values of one call's arguments, with the Java strings made for its texts, which go when it ends.
class CallValues
{
public:
    // Values are added in argument order, which must match the signature. A null text is passed as
    // Java null. The early return on failure still leaves a finished object, so the destructor
    // frees the strings already made.
    CallValues(JNIEnv* env, std::initializer_list<JavaArgument> arguments) : m_env(env), m_ok(true)
    {
        for (const JavaArgument& argument : arguments)
        {
            jvalue value = argument.value();
            if (argument.isText())
            {
                value.l = nullptr;
                if (argument.text())
                {
                    // NewStringUTF expects modified UTF-8, in which a character above U+FFFF is
                    // two three-byte surrogates and not one four-byte sequence.
                    const jstring text = env->NewStringUTF(argument.text());
                    if (clearException(env) || !text)
                    {
                        m_ok = false;
                        return;
                    }
                    m_strings.add(text);
                    value.l = text;
                }
            }
            m_values.add(value);
        }
    }
    // A copy would delete the same string references a second time.
    CallValues(const CallValues&) = delete;
    CallValues& operator=(const CallValues&) = delete;
    ~CallValues()
    {
        for (const jstring text : m_strings)
        {
            // Local references otherwise last until native code returns to Java, so a long-running
            // native loop would pile them up.
            m_env->DeleteLocalRef(text);
        }
    }

    // False when Java could not make one of the strings.
    bool ok() const { return m_ok; }
    const jvalue* data() const { return m_values.data(); }

private:
    JNIEnv* m_env;
    bool m_ok;
    lang::Array<jvalue> m_values;
    lang::Array<jstring> m_strings;
};

// Null, with no exception left pending, when the object's class has no such method.
jmethodID methodOf(JNIEnv* env, jobject object, const char* name, const char* signature)
{
    const jclass objectClass = env->GetObjectClass(object);
    const jmethodID method = env->GetMethodID(objectClass, name, signature);
    const bool missing = clearException(env) || !method;
    // A method ID is no reference and stays valid while the class is loaded, so the class
    // reference can go.
    env->DeleteLocalRef(objectClass);
    return missing ? nullptr : method;
}

// Takes the class itself; going through GetObjectClass, as methodOf does, would search
// java.lang.Class.
jmethodID staticMethodOf(JNIEnv* env, jclass objectClass, const char* name, const char* signature)
{
    const jmethodID method = env->GetStaticMethodID(objectClass, name, signature);
    return clearException(env) || !method ? nullptr : method;
}

// Makes the arguments and calls; false when a string could not be made or the call threw.
template <class Call> bool invoke(JNIEnv* env, std::initializer_list<JavaArgument> arguments, Call call)
{
    // Must live until the call is over, since its destructor deletes the strings being passed.
    const CallValues values(env, arguments);
    if (!values.ok())
    {
        return false;
    }
    call(values.data());
    return !clearException(env);
}

// Looks the instance method up and calls it; false when there is no environment or object, the method
// is missing or the call failed.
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
    // A missing method ends here, before strings are made.
    return method && invoke(env, arguments, [&call, method](const jvalue* values) { call(method, values); });
}

template <class Call>
bool callStaticMethod(jobject objectClass, bool isClass, const char* name, const char* signature,
                      std::initializer_list<JavaArgument> arguments, Call call)
{
    JNIEnv* const env = s_env;
    // GetStaticMethodID needs a real class reference, so an instance is turned away.
    if (!env || !objectClass || !isClass)
    {
        return false;
    }
    const jmethodID method = staticMethodOf(env, static_cast<jclass>(objectClass), name, signature);
    return method && invoke(env, arguments, [&call, method](const jvalue* values) { call(method, values); });
}

} // namespace

JavaArgument::JavaArgument(const JavaObject& object) : m_kind(VALUE)
{
    // Borrows the reference, so the object has to live until the call has been made.
    m_value.l = object.m_object;
}

JavaObject::JavaObject(const char* className, const char* constructorSignature,
                       std::initializer_list<JavaArgument> arguments)
    : m_object(nullptr), m_ownership(GLOBAL), m_isClass(false)
{
    const JavaObject objectClass = findClass(className);
    // Also covers a missing environment, for which findClass returns null, so env needs no test
    // below.
    if (objectClass.isNull())
    {
        return;
    }
    JNIEnv* const env = s_env;
    const jclass cls = static_cast<jclass>(objectClass.m_object);
    const jmethodID constructor = env->GetMethodID(cls, "<init>", constructorSignature);
    if (clearException(env) || !constructor)
    {
        return;
    }
    jobject local = nullptr;
    invoke(env, arguments,
           [env, cls, constructor, &local](const jvalue* values)
           { local = env->NewObjectA(cls, constructor, values); });
    if (local)
    {
        // A local reference ends with the native call that made it; the global one lets the object
        // be kept longer.
        m_object = env->NewGlobalRef(local);
        env->DeleteLocalRef(local);
    }
}

JavaObject::JavaObject(JavaObject&& other) noexcept
    : m_object(other.m_object), m_ownership(other.m_ownership), m_isClass(other.m_isClass)
{
    // Keeps other's destructor from deleting the reference that has moved here.
    other.m_object = nullptr;
}

JavaObject::~JavaObject()
{
    if (!m_object || !s_env)
    {
        return;
    }
    // The delete function has to fit the kind of reference; a borrowed one is left to its holder.
    if (m_ownership == GLOBAL)
    {
        s_env->DeleteGlobalRef(m_object);
    }
    else if (m_ownership == LOCAL)
    {
        s_env->DeleteLocalRef(m_object);
    }
}

JavaObject JavaObject::activity()
{
    return JavaObject(s_activityObject, BORROWED);
}

JavaObject JavaObject::findClass(const char* className)
{
    JNIEnv* const env = s_env;
    if (!env)
    {
        return JavaObject(nullptr, LOCAL);
    }
    // JNI wants the name with slashes, as in "java/lang/String".
    const jclass objectClass = env->FindClass(className);
    if (clearException(env))
    {
        return JavaObject(nullptr, LOCAL);
    }
    // The flag is what lets static calls and static fields through.
    return JavaObject(objectClass, LOCAL, true);
}

lang::String JavaObject::stringOf(JNIEnv* env, jstring text)
{
    lang::String result;
    if (!env || !text)
    {
        return result;
    }
    // Yields modified UTF-8, which result has to take over before the release ends the life of
    // chars.
    if (const char* const chars = env->GetStringUTFChars(text, nullptr))
    {
        result = chars;
        env->ReleaseStringUTFChars(text, chars);
    }
    clearException(env);
    return result;
}

bool JavaObject::hasMethod(const char* name, const char* signature) const
{
    JNIEnv* const env = s_env;
    // The signature counts too, return type included: "()V" does not find a method that returns
    // int.
    return env && m_object && methodOf(env, m_object, name, signature);
}

bool JavaObject::callVoidMethod(const char* name, const char* signature,
                                std::initializer_list<JavaArgument> arguments) const
{
    return callMethod(m_object, name, signature, arguments,
                      [this](jmethodID method, const jvalue* values)
                      { s_env->CallVoidMethodA(m_object, method, values); });
}

bool JavaObject::callBooleanMethod(const char* name, const char* signature,
                                   std::initializer_list<JavaArgument> arguments) const
{
    jboolean answer = JNI_FALSE;
    const bool called = callMethod(m_object, name, signature, arguments,
                                   [this, &answer](jmethodID method, const jvalue* values)
                                   { answer = s_env->CallBooleanMethodA(m_object, method, values); });
    // False means either that the method said so or that the call failed.
    return called && answer != JNI_FALSE;
}

JavaObject JavaObject::callObjectMethod(const char* name, const char* signature,
                                        std::initializer_list<JavaArgument> arguments) const
{
    jobject result = nullptr;
    callMethod(m_object, name, signature, arguments,
               [this, &result](jmethodID method, const jvalue* values)
               { result = s_env->CallObjectMethodA(m_object, method, values); });
    // Holds null when the method returned null and also when the call could not be made.
    return JavaObject(result, LOCAL);
}

bool JavaObject::callStaticVoidMethod(const char* name, const char* signature,
                                      std::initializer_list<JavaArgument> arguments) const
{
    return callStaticMethod(m_object, m_isClass, name, signature, arguments,
                            [this](jmethodID method, const jvalue* values)
                            { s_env->CallStaticVoidMethodA(static_cast<jclass>(m_object), method, values); });
}

JavaObject JavaObject::callStaticObjectMethod(const char* name, const char* signature,
                                              std::initializer_list<JavaArgument> arguments) const
{
    jobject result = nullptr;
    callStaticMethod(m_object, m_isClass, name, signature, arguments,
                     [this, &result](jmethodID method, const jvalue* values) {
                         result =
                             s_env->CallStaticObjectMethodA(static_cast<jclass>(m_object), method, values);
                     });
    return JavaObject(result, LOCAL);
}

JavaObject JavaObject::getStaticObjectField(const char* name, const char* signature) const
{
    JNIEnv* const env = s_env;
    if (!env || !m_object || !m_isClass)
    {
        return JavaObject(nullptr, LOCAL);
    }
    const jclass cls = static_cast<jclass>(m_object);
    const jfieldID field = env->GetStaticFieldID(cls, name, signature);
    // Looking up the field can initialise the class, so its static initialiser may throw here.
    if (clearException(env) || !field)
    {
        return JavaObject(nullptr, LOCAL);
    }
    const jobject value = env->GetStaticObjectField(cls, field);
    if (clearException(env))
    {
        if (value)
        {
            env->DeleteLocalRef(value);
        }
        return JavaObject(nullptr, LOCAL);
    }
    return JavaObject(value, LOCAL);
}

lang::String JavaObject::text() const
{
    // The cast is unchecked: the object must be a java.lang.String. A null one gives an empty
    // text.
    return stringOf(s_env, static_cast<jstring>(m_object));
}

lang::Array<unsigned short> JavaObject::units() const
{
    lang::Array<unsigned short> result;
    JNIEnv* const env = s_env;
    if (!env || !m_object)
    {
        return result;
    }
    const jstring text = static_cast<jstring>(m_object);
    const jsize length = env->GetStringLength(text);
    if (clearException(env) || length <= 0)
    {
        return result;
    }
    result.resize(length);
    // Copies the UTF-16 units straight into result, so nothing has to be released. An "a" and a
    // character above U+FFFF make three units; no terminator is added.
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(result.data()));
    if (clearException(env))
    {
        result.clear();
    }
    return result;
}

} // namespace jni
