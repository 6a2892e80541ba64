/*
 * Wraps the shared in-process JVM for the tests and turns Java exceptions into test failures. The
 * other methods take their environment from env(), and those that call into Java use
 * checkNoException() to report and clear what was thrown.
 */
#include "Jvm.h"

#include "common/Jvm.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace test
{

JNIEnv* Jvm::env()
{
    return tools::Jvm::env();
}

void Jvm::registerNatives(const char* className, const JNINativeMethod* methods, int count)
{
    JNIEnv* jni = env();
    jclass cls = jni->FindClass(className);
    if (cls == nullptr)
    {
        // The failed lookup leaves a Java exception pending; it is reported and cleared before the
        // C++ exception leaves, so later JNI calls can go on.
        checkNoException();
        throw std::runtime_error(std::string("host class not found: ") + className);
    }
    const jint result = jni->RegisterNatives(cls, methods, count);
    jni->DeleteLocalRef(cls);
    if (result != JNI_OK)
    {
        checkNoException();
        throw std::runtime_error(std::string("RegisterNatives failed for ") + className);
    }
}

bool Jvm::checkNoException()
{
    JNIEnv* jni = env();
    if (!jni->ExceptionCheck())
        return true;
    // The trace is printed before the clear, as the exception is gone afterwards. The failure
    // recorded next does not stop the test, so callers that must stop look at the result.
    jni->ExceptionDescribe();
    jni->ExceptionClear();
    ADD_FAILURE() << "a Java exception was pending";
    return false;
}

void Jvm::setSystemProperty(const char* name, const std::string& value)
{
    JNIEnv* jni = env();
    jclass system = jni->FindClass("java/lang/System");
    jmethodID set = jni->GetStaticMethodID(system, "setProperty",
                                           "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    jstring key = jni->NewStringUTF(name);
    jstring text = jni->NewStringUTF(value.c_str());
    // setProperty returns the earlier value, or null if there was none, as one more local
    // reference to release.
    jobject previous = jni->CallStaticObjectMethod(system, set, key, text);
    checkNoException();
    jni->DeleteLocalRef(previous);
    jni->DeleteLocalRef(text);
    jni->DeleteLocalRef(key);
    jni->DeleteLocalRef(system);
}

std::string Jvm::string(jstring text)
{
    if (text == nullptr)
        return std::string();
    JNIEnv* jni = env();
    const char* chars = jni->GetStringUTFChars(text, nullptr);
    // Copies the characters before they are released. They are in JNI's modified UTF-8, where
    // characters beyond the basic plane differ from standard UTF-8.
    std::string result = chars != nullptr ? chars : "";
    jni->ReleaseStringUTFChars(text, chars);
    return result;
}

} // namespace test
