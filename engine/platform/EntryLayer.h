#pragma once

#include <jni.h>

// The native methods the host calls. Those of its renderer class com.kelto.lu4m.MyRenderer all come on
// the host's render thread.
extern "C"
{

    JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);

    JNIEXPORT jint JNICALL Java_com_kelto_lu4m_MyRenderer_nativeInit(JNIEnv* env, jobject renderer,
                                                                     jint width, jint height,
                                                                     jstring dataPath);
    JNIEXPORT jint JNICALL Java_com_kelto_lu4m_MyRenderer_nativeUpdate(JNIEnv* env, jobject renderer);
    // After an initialisation or a frame that returned 0: the message of the exception that ended it,
    // or null when the game quit.
    JNIEXPORT jstring JNICALL Java_com_kelto_lu4m_MyRenderer_nativeGetFailure(JNIEnv* env, jobject renderer);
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

    // The native methods of the host's web view class com.kelto.lu4m.WebViewWrapper, called on whatever
    // thread the host reports a page event from, each with the address the view was made with.
    JNIEXPORT void JNICALL Java_com_kelto_lu4m_WebViewWrapper_urlLoadedCallback(JNIEnv* env, jobject wrapper,
                                                                                jlong nativeWebView,
                                                                                jboolean ok, jstring url);
    JNIEXPORT jint JNICALL Java_com_kelto_lu4m_WebViewWrapper_linkClickedCallback(JNIEnv* env,
                                                                                  jobject wrapper,
                                                                                  jlong nativeWebView,
                                                                                  jstring url);
    JNIEXPORT void JNICALL Java_com_kelto_lu4m_WebViewWrapper_callLuaFunction(JNIEnv* env, jobject wrapper,
                                                                              jlong nativeWebView,
                                                                              jstring call);

    // The completion report of the host's interstitial-ad wrapper; no ad network serves this platform.
    JNIEXPORT void JNICALL Java_com_kelto_burstly_InterstitialAdWrapper_onInterstitialAdRequestCompleted(
        JNIEnv* env, jobject wrapper, jlong nativeAds, jboolean success);
}
