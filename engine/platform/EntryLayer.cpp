// Every native method the host calls. Until the application object exists, a frame is the rendering
// context's cleared screen.
#include "EntryLayer.h"

#include "JniRecords.h"
#include "gr/EGL_Context.h"
#include "io/AppDataInputStream.h"
#include "io/AppDataOutputStream.h"
#include "lang/Ptr.h"
#include "lang/String.h"
#include "lang/Throwable.h"

namespace
{

const unsigned int BACKGROUND_COLOR = 0xFF204080;

// The process's one rendering context, from initialisation to shut-down.
lang::Ptr<gr::Context> s_context;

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

// No exception may reach the Java side: one is reported and fails the call.
template <class Work> bool guarded(Work work)
{
    try
    {
        work();
        return true;
    }
    catch (const lang::Throwable& error)
    {
        error.showExceptionDialog();
    }
    catch (...)
    {
    }
    return false;
}

void drawFrame()
{
    const gr::Context::RenderScene scene(s_context.ptr());
    s_context->clear(BACKGROUND_COLOR, true, true, false);
    s_context->present();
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
        // An earlier context goes first: its destruction empties the GL state cache's records.
        s_context = nullptr;
        const auto createContext = [width, height]
        { s_context = gr::EGL_createContext(width, height, gr::Context::ORIENTATION_0); };
        return guarded(createContext) ? 1 : 0;
    }

    JNIEXPORT jint JNICALL Java_com_kelto_lu4m_MyRenderer_nativeUpdate(JNIEnv* env, jobject renderer)
    {
        storeJniRecords(env, renderer);
        if (!s_context || !s_context->ready())
        {
            return 1;
        }
        // The host ends on 0.
        return guarded(drawFrame) ? 1 : 0;
    }

    JNIEXPORT jint JNICALL Java_com_kelto_lu4m_MyRenderer_nativeResize(JNIEnv* env, jobject renderer,
                                                                       jint width, jint height)
    {
        storeJniRecords(env, renderer);
        if (s_context)
        {
            s_context->reset(width, height);
        }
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
        s_context = nullptr;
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
