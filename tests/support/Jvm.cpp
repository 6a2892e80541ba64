#include "Jvm.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>

namespace test
{

namespace
{

JavaVM* s_vm = nullptr;

std::string hostJar()
{
    const char* fromEnvironment = std::getenv("LU4M_HOST_JAR");
    return fromEnvironment != nullptr && *fromEnvironment != 0 ? fromEnvironment : LU4M_HOST_JAR;
}

JavaVM* createVm()
{
    std::string classPath = "-Djava.class.path=" + hostJar();
    std::string checkJni = "-Xcheck:jni";
    std::string headless = "-Djava.awt.headless=true";
    // The JVM's own signal use must not be mistaken for crashes of the test binary.
    std::string signals = "-Xrs";
    JavaVMOption options[] = {{classPath.data(), nullptr},
                              {checkJni.data(), nullptr},
                              {headless.data(), nullptr},
                              {signals.data(), nullptr}};
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_10;
    args.nOptions = sizeof options / sizeof options[0];
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK)
        throw std::runtime_error("JNI_CreateJavaVM failed with class path " + hostJar());
    return vm;
}

jstring newString(JNIEnv* env, const std::string& text)
{
    return env->NewStringUTF(text.c_str());
}

jobject newFile(JNIEnv* env, const std::string& path)
{
    jclass fileClass = env->FindClass("java/io/File");
    jmethodID constructor = env->GetMethodID(fileClass, "<init>", "(Ljava/lang/String;)V");
    jstring pathString = newString(env, path);
    jobject file = env->NewObject(fileClass, constructor, pathString);
    env->DeleteLocalRef(pathString);
    env->DeleteLocalRef(fileClass);
    return file;
}

} // namespace

JNIEnv* Jvm::env()
{
    static std::once_flag created;
    std::call_once(created, [] { s_vm = createVm(); });
    JNIEnv* env = nullptr;
    if (s_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_EDETACHED)
        s_vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
    return env;
}

void Jvm::registerNatives(const char* className, const JNINativeMethod* methods, int count)
{
    JNIEnv* jni = env();
    jclass cls = jni->FindClass(className);
    if (cls == nullptr)
    {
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
    std::string result = chars != nullptr ? chars : "";
    jni->ReleaseStringUTFChars(text, chars);
    return result;
}

Renderer::Renderer(const std::string& assetDir, const std::string& dataDir) : m_env(Jvm::env())
{
    jclass rendererClass = m_env->FindClass("com/kelto/lu4m/MyRenderer");
    if (rendererClass == nullptr)
    {
        Jvm::checkNoException();
        throw std::runtime_error("com.kelto.lu4m.MyRenderer is not on the class path");
    }
    jmethodID constructor = m_env->GetMethodID(rendererClass, "<init>", "(Ljava/io/File;Ljava/io/File;)V");
    jobject assets = newFile(m_env, assetDir);
    jobject data = newFile(m_env, dataDir);
    jobject local = m_env->NewObject(rendererClass, constructor, assets, data);
    Jvm::checkNoException();
    m_object = m_env->NewGlobalRef(local);
    m_env->DeleteLocalRef(local);
    m_env->DeleteLocalRef(assets);
    m_env->DeleteLocalRef(data);
    m_env->DeleteLocalRef(rendererClass);
}

Renderer::~Renderer()
{
    m_env->DeleteGlobalRef(m_object);
}

} // namespace test
