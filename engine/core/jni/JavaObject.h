#pragma once

#include <jni.h>

#include <initializer_list>

namespace jni
{

// One argument of a call into Java.
class JavaArgument
{
public:
    JavaArgument(jint value) { m_value.i = value; }
    JavaArgument(jlong value) { m_value.j = value; }

    const jvalue& value() const { return m_value; }

private:
    jvalue m_value;
};

// A Java object that the library makes and owns, or the host's calling renderer object, and the one way
// the library calls into Java. It works through the JNI environment of the host's render thread
// (JniRecords), so it is made, called and destroyed on that thread only, and the rest of the library
// never sees a JNIEnv. A lookup or call that fails clears the pending Java exception and reports the
// failure, so the next JNI call starts clean.
class JavaObject
{
public:
    // A new object of the class (named with slashes, "com/kelto/lu4m/AudioOutput") through the
    // constructor of the signature. Null when there is no environment, when the class or the
    // constructor is missing and when the constructor throws.
    JavaObject(const char* className, const char* constructorSignature,
               std::initializer_list<JavaArgument> arguments);
    JavaObject(const JavaObject&) = delete;
    JavaObject& operator=(const JavaObject&) = delete;
    ~JavaObject();

    // The renderer object that made the current export call (the target of the host's "activity"
    // methods); not owned, so it serves only within that call.
    static JavaObject activity();

    bool isNull() const { return m_object == nullptr; }
    // Whether the object's class has the method; false for a null object.
    bool hasMethod(const char* name, const char* signature) const;
    // Calls a method that returns nothing; false when the object is null, the method is missing or
    // the call threw.
    bool callVoidMethod(const char* name, const char* signature,
                        std::initializer_list<JavaArgument> arguments = {}) const;
    // The answer of a method that returns a boolean; false when the object is null, the method is
    // missing or the call threw.
    bool callBooleanMethod(const char* name, const char* signature,
                           std::initializer_list<JavaArgument> arguments = {}) const;

private:
    JavaObject(jobject object, bool owned) : m_object(object), m_owned(owned) {}

    jobject m_object;
    bool m_owned;
};

} // namespace jni
