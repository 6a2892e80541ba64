// Every native method the host calls. Until the application object exists, a frame is a cleared screen.
#include "EntryLayer.h"

#include <GLES/gl.h>

namespace
{

int s_width = 0;
int s_height = 0;

} // namespace

extern "C"
{

    JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM*, void*)
    {
        return JNI_VERSION_1_6;
    }

    JNIEXPORT jint JNICALL Java_com_kelto_lu4m_MyRenderer_nativeInit(JNIEnv*, jobject, jint width,
                                                                     jint height, jstring)
    {
        s_width = width;
        s_height = height;
        glViewport(0, 0, s_width, s_height);
        return 1;
    }

    JNIEXPORT jint JNICALL Java_com_kelto_lu4m_MyRenderer_nativeUpdate(JNIEnv*, jobject)
    {
        glClearColor(0.125f, 0.25f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        return 1;
    }

    JNIEXPORT jint JNICALL Java_com_kelto_lu4m_MyRenderer_nativeResize(JNIEnv*, jobject, jint width,
                                                                       jint height)
    {
        s_width = width;
        s_height = height;
        glViewport(0, 0, s_width, s_height);
        return 1;
    }

    JNIEXPORT void JNICALL Java_com_kelto_lu4m_MyRenderer_nativeInput(JNIEnv*, jobject, jint, jfloat, jfloat,
                                                                      jint)
    {
    }

    JNIEXPORT void JNICALL Java_com_kelto_lu4m_MyRenderer_nativeKeyInput(JNIEnv*, jobject, jint, jint, jint)
    {
    }

    JNIEXPORT void JNICALL Java_com_kelto_lu4m_MyRenderer_nativePause(JNIEnv*, jobject) {}

    JNIEXPORT void JNICALL Java_com_kelto_lu4m_MyRenderer_nativeResume(JNIEnv*, jobject) {}

    JNIEXPORT void JNICALL Java_com_kelto_lu4m_MyRenderer_nativeDeinit(JNIEnv*, jobject) {}

    JNIEXPORT void JNICALL Java_com_kelto_lu4m_MyRenderer_nativeLoadFromUrl(JNIEnv*, jobject, jstring) {}

    JNIEXPORT jint JNICALL Java_com_kelto_lu4m_MyRenderer_nativeGetPossibleOrientations(JNIEnv*, jobject)
    {
        // Orientation 0 only, as the default start-up configuration allows.
        return 1;
    }
}
