/*
 * Creates the Java renderer object through JNI and keeps it alive with a global reference from
 * constructor to destructor.
 */
#include "common/HostRenderer.h"

#include "common/Jvm.h"

#include <stdexcept>

namespace tools
{

namespace
{

// Returns a local reference, which the caller has to delete.
jobject newFile(JNIEnv* env, const std::string& path)
{
    jclass fileClass = env->FindClass("java/io/File");
    jmethodID constructor = env->GetMethodID(fileClass, "<init>", "(Ljava/lang/String;)V");
    jstring pathString = env->NewStringUTF(path.c_str());
    jobject file = env->NewObject(fileClass, constructor, pathString);
    env->DeleteLocalRef(pathString);
    env->DeleteLocalRef(fileClass);
    return file;
}

// The exception is cleared before the C++ throw, since most JNI calls are not allowed while one is
// pending.
void failOnException(JNIEnv* env, const char* what)
{
    if (env->ExceptionCheck())
    {
        env->ExceptionDescribe();
        env->ExceptionClear();
        throw std::runtime_error(what);
    }
}

} // namespace

HostRenderer::HostRenderer(const std::string& assetDir, const std::string& dataDir) : m_env(Jvm::env())
{
    jclass rendererClass = m_env->FindClass("com/kelto/lu4m/MyRenderer");
    if (rendererClass == nullptr)
    {
        failOnException(m_env, "com.kelto.lu4m.MyRenderer is not on the class path");
        // Reached only if the class is null with no Java exception pending.
        throw std::runtime_error("com.kelto.lu4m.MyRenderer is not on the class path");
    }
    jmethodID constructor = m_env->GetMethodID(rendererClass, "<init>", "(Ljava/io/File;Ljava/io/File;)V");
    jobject assets = newFile(m_env, assetDir);
    jobject data = newFile(m_env, dataDir);
    jobject local = m_env->NewObject(rendererClass, constructor, assets, data);
    // Deleting local references is allowed with an exception pending, so they are released before
    // the check below can throw.
    m_env->DeleteLocalRef(assets);
    m_env->DeleteLocalRef(data);
    m_env->DeleteLocalRef(rendererClass);
    failOnException(m_env, "com.kelto.lu4m.MyRenderer could not be created");
    // A local reference is valid only in its own thread and native frame; the global one lasts
    // until the destructor.
    m_object = m_env->NewGlobalRef(local);
    m_env->DeleteLocalRef(local);
}

// m_env belongs to the thread that ran the constructor, so the object has to be destroyed on that
// thread.
HostRenderer::~HostRenderer()
{
    m_env->DeleteGlobalRef(m_object);
}

} // namespace tools
