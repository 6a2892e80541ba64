#pragma once

#include <jni.h>

// The native methods of the host's renderer class com.kelto.lu4m.MyRenderer, all called on the
// host's render thread.
extern "C"
{

    JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);

    JNIEXPORT jint JNICALL Java_com_kelto_lu4m_MyRenderer_nativeInit(JNIEnv* env, jobject renderer,
                                                                     jint width, jint height,
                                                                     jstring dataPath);
    JNIEXPORT jint JNICALL Java_com_kelto_lu4m_MyRenderer_nativeUpdate(JNIEnv* env, jobject renderer);
    JNIEXPORT jint JNICALL Java_com_kelto_lu4m_MyRenderer_nativeResize(JNIEnv* env, jobject renderer,
                                                                       jint width, jint height);
    JNIEXPORT void JNICALL Java_com_kelto_lu4m_MyRenderer_nativeInput(JNIEnv* env, jobject renderer,
                                                                      jint action, jfloat x, jfloat y,
                                                                      jint pointerId);
    JNIEXPORT void JNICALL Java_com_kelto_lu4m_MyRenderer_nativeKeyInput(JNIEnv* env, jobject renderer,
                                                                         jint keyCode, jint down,
                                                                         jint unicodeCharacter);
    JNIEXPORT void JNICALL Java_com_kelto_lu4m_MyRenderer_nativePause(JNIEnv* env, jobject renderer);
    JNIEXPORT void JNICALL Java_com_kelto_lu4m_MyRenderer_nativeResume(JNIEnv* env, jobject renderer);
    JNIEXPORT void JNICALL Java_com_kelto_lu4m_MyRenderer_nativeDeinit(JNIEnv* env, jobject renderer);
    JNIEXPORT void JNICALL Java_com_kelto_lu4m_MyRenderer_nativeLoadFromUrl(JNIEnv* env, jobject renderer,
                                                                            jstring url);
    JNIEXPORT jint JNICALL Java_com_kelto_lu4m_MyRenderer_nativeGetPossibleOrientations(JNIEnv* env,
                                                                                        jobject renderer);
}
