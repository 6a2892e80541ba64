// Every native method the host calls. Until the application object exists, a frame is a cleared screen.
#include "EntryLayer.h"

#include "JniRecords.h"
#include "io/AppDataInputStream.h"
#include "io/AppDataOutputStream.h"
#include "lang/String.h"

#include <GLES/gl.h>

namespace
{

int s_width = 0;
int s_height = 0;

// Every export starts here: later calls into Java go to the object and thread of this call.
void storeJniRecords(JNIEnv* env, jobject renderer)
{
    s_env = env;
    s_activityObject = renderer;
}

lang::String stringOf(JNIEnv* env, jstring text)
{
    lang::String result;
    if (text == nullptr)
        return result;
    if (const char* chars = env->GetStringUTFChars(text, nullptr))
    {
        result = chars;
        env->ReleaseStringUTFChars(text, chars);
    }
    return result;
}

void setViewport(int width, int height)
{
    s_width = width;
    s_height = height;
    glViewport(0, 0, s_width, s_height);
}

} // namespace

extern "C"
{

    JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM*, void*)
    {
        return JNI_VERSION_1_6;
    }

    JNIEXPORT jint JNICALL Java_com_kelto_lu4m_MyRenderer_nativeInit(JNIEnv* env, jobject renderer,
                                                                     jint width, jint height,
                                                                     jstring dataPath)
    {
        storeJniRecords(env, renderer);
        const lang::String root = stringOf(env, dataPath);
        io::AppDataInputStream::setRootPath(root);
        io::AppDataOutputStream::setRootPath(root);
        setViewport(width, height);
        return 1;
    }

    JNIEXPORT jint JNICALL Java_com_kelto_lu4m_MyRenderer_nativeUpdate(JNIEnv* env, jobject renderer)
    {
        storeJniRecords(env, renderer);
        glClearColor(0.125f, 0.25f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        return 1;
    }

    JNIEXPORT jint JNICALL Java_com_kelto_lu4m_MyRenderer_nativeResize(JNIEnv* env, jobject renderer,
                                                                       jint width, jint height)
    {
        storeJniRecords(env, renderer);
        setViewport(width, height);
        return 1;
    }

    JNIEXPORT void JNICALL Java_com_kelto_lu4m_MyRenderer_nativeInput(JNIEnv* env, jobject renderer, jint,
                                                                      jfloat, jfloat, jint)
    {
        storeJniRecords(env, renderer);
    }

    JNIEXPORT void JNICALL Java_com_kelto_lu4m_MyRenderer_nativeKeyInput(JNIEnv* env, jobject renderer, jint,
                                                                         jint, jint)
    {
        storeJniRecords(env, renderer);
    }

    JNIEXPORT void JNICALL Java_com_kelto_lu4m_MyRenderer_nativePause(JNIEnv* env, jobject renderer)
    {
        storeJniRecords(env, renderer);
    }

    JNIEXPORT void JNICALL Java_com_kelto_lu4m_MyRenderer_nativeResume(JNIEnv* env, jobject renderer)
    {
        storeJniRecords(env, renderer);
    }

    JNIEXPORT void JNICALL Java_com_kelto_lu4m_MyRenderer_nativeDeinit(JNIEnv* env, jobject renderer)
    {
        storeJniRecords(env, renderer);
    }

    JNIEXPORT void JNICALL Java_com_kelto_lu4m_MyRenderer_nativeLoadFromUrl(JNIEnv* env, jobject renderer,
                                                                            jstring)
    {
        storeJniRecords(env, renderer);
    }

    JNIEXPORT jint JNICALL Java_com_kelto_lu4m_MyRenderer_nativeGetPossibleOrientations(JNIEnv* env,
                                                                                        jobject renderer)
    {
        storeJniRecords(env, renderer);
        // Orientation 0 only, as the default start-up configuration allows.
        return 1;
    }
}
