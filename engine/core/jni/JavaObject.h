#pragma once

#include "lang/Array.h"
#include "lang/String.h"

#include <jni.h>

#include <initializer_list>

namespace jni
{

class JavaObject;

// One argument of a call into Java: a number, a flag, a text that the call passes as a new Java string
// (its bytes up to the first zero byte, deleted when the call ends), or an object the caller holds.
class JavaArgument
{
public:
    JavaArgument(jint value) : m_kind(VALUE) { m_value.i = value; }
    JavaArgument(jlong value) : m_kind(VALUE) { m_value.j = value; }
    JavaArgument(bool value) : m_kind(VALUE) { m_value.z = value ? JNI_TRUE : JNI_FALSE; }
    // A null text passes a null string.
    JavaArgument(const char* text) : m_kind(TEXT), m_text(text) {}
    JavaArgument(const lang::String& text) : m_kind(TEXT), m_text(text.c_str()) {}
    JavaArgument(const JavaObject& object);

    bool isText() const { return m_kind == TEXT; }
    const char* text() const { return m_text; }
    const jvalue& value() const { return m_value; }

private:
    enum Kind
    {
        VALUE,
        TEXT
    };

    Kind m_kind;
    jvalue m_value{};
    const char* m_text = nullptr;
};

// A Java object, class or string: one that the library makes and owns, one that a call returned (owned
// until this ends), or the host's calling renderer object; and the one way the library calls into Java.
// It works through the JNI environment of the host's render thread (JniRecords), so it is made, called
// and destroyed on that thread only, and the rest of the library never sees a JNIEnv. Classes and
// methods are looked up on every call. A lookup or call that fails clears the pending Java exception
// and reports the failure (false or a null object), so the next JNI call starts clean.
class JavaObject
{
public:
    // A new object of the class (named with slashes, "com/kelto/lu4m/AudioOutput") through the
    // constructor of the signature. Null when there is no environment, when the class or the
    // constructor is missing and when the constructor throws.
    JavaObject(const char* className, const char* constructorSignature,
               std::initializer_list<JavaArgument> arguments);
    JavaObject(JavaObject&& other) noexcept;
    JavaObject(const JavaObject&) = delete;
    JavaObject& operator=(const JavaObject&) = delete;
    JavaObject& operator=(JavaObject&&) = delete;
    ~JavaObject();

    // The renderer object that made the current export call (the target of the host's "activity"
    // methods); not owned, so it serves only within that call.
    static JavaObject activity();
    // The class named with slashes, for its static methods and fields; null when it is missing.
    static JavaObject findClass(const char* className);
    // The UTF-8 text of a string that Java handed to an export, read through that export's own
    // environment; empty for a null string.
    static lang::String stringOf(JNIEnv* env, jstring text);

    bool isNull() const { return m_object == nullptr; }
    // Whether the object's class has the method; false for a null object.
    bool hasMethod(const char* name, const char* signature) const;

    // Instance methods. A call that returns nothing answers whether it ran without throwing; the others
    // answer false or a null object when the object is null, the method is missing or the call threw.
    bool callVoidMethod(const char* name, const char* signature,
                        std::initializer_list<JavaArgument> arguments = {}) const;
    bool callBooleanMethod(const char* name, const char* signature,
                           std::initializer_list<JavaArgument> arguments = {}) const;
    JavaObject callObjectMethod(const char* name, const char* signature,
                                std::initializer_list<JavaArgument> arguments = {}) const;

    // Static methods and fields, on an object that findClass gave; anything else has none.
    bool callStaticVoidMethod(const char* name, const char* signature,
                              std::initializer_list<JavaArgument> arguments = {}) const;
    JavaObject callStaticObjectMethod(const char* name, const char* signature,
                                      std::initializer_list<JavaArgument> arguments = {}) const;
    JavaObject getStaticObjectField(const char* name, const char* signature) const;

    // Of a string object: its UTF-8 text, and its UTF-16 units; empty for a null object.
    lang::String text() const;
    lang::Array<unsigned short> units() const;

private:
    friend class JavaArgument;

    enum Ownership
    {
        GLOBAL,
        LOCAL,
        BORROWED
    };

    JavaObject(jobject object, Ownership ownership, bool isClass = false)
        : m_object(object), m_ownership(ownership), m_isClass(isClass)
    {
    }

    jobject m_object;
    Ownership m_ownership;
    bool m_isClass;
};

} // namespace jni
