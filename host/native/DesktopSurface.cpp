// JNI face of the desktop host's window and context helper (class com.kelto.lu4m.desktop.Surface).
// Every call comes from the host's render thread, which owns the GL context.
#include "EglSurface.h"
#include "SdlWindow.h"

#include <GLES/gl.h>
#include <jni.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

// What a Java handle points to. After a successful nativeCreate exactly one of window and pbuffer
// is set, and the other calls choose their path by testing window.
struct DesktopSurface
{
    std::unique_ptr<host::SdlWindow> window;
    std::unique_ptr<host::EglSurface> pbuffer;
    // Events polled from the window but not yet handed to Java, oldest first.
    std::vector<host::HostEvent> pending;
};

// Shared by all surfaces, because a failed create leaves no handle to ask. A later success does
// not clear it.
std::string s_lastError;

// A zero handle becomes a null pointer, which the callers test for or pass to delete.
DesktopSurface* surfaceOf(jlong handle)
{
    return reinterpret_cast<DesktopSurface*>(static_cast<intptr_t>(handle));
}

} // namespace

extern "C"
{

    JNIEXPORT jlong JNICALL Java_com_kelto_lu4m_desktop_Surface_nativeCreate(JNIEnv* env, jclass, jint width,
                                                                             jint height, jboolean window,
                                                                             jstring title)
    {
        std::string titleText;
        if (title != nullptr)
        {
            const char* chars = env->GetStringUTFChars(title, nullptr);
            // The characters are null when the JVM cannot provide them; the title then stays
            // empty. Otherwise they are copied before being released.
            if (chars != nullptr)
            {
                titleText = chars;
                env->ReleaseStringUTFChars(title, chars);
            }
        }
        auto surface = std::make_unique<DesktopSurface>();
        if (window)
        {
            surface->window = std::make_unique<host::SdlWindow>();
            if (!surface->window->create(width, height, titleText))
            {
                // The error is copied out first, since returning destroys the surface and the
                // window that holds the text.
                s_lastError = surface->window->error();
                return 0;
            }
        }
        else
        {
            surface->pbuffer = std::make_unique<host::EglSurface>();
            if (!surface->pbuffer->create(width, height))
            {
                s_lastError = surface->pbuffer->error();
                return 0;
            }
        }
        // Ownership passes to the Java side here, so each handle must go to nativeDestroy once and
        // not be used afterwards.
        return static_cast<jlong>(reinterpret_cast<intptr_t>(surface.release()));
    }

    JNIEXPORT jstring JNICALL Java_com_kelto_lu4m_desktop_Surface_nativeLastError(JNIEnv* env, jclass)
    {
        return env->NewStringUTF(s_lastError.c_str());
    }

    JNIEXPORT void JNICALL Java_com_kelto_lu4m_desktop_Surface_nativeSwap(JNIEnv*, jclass, jlong handle)
    {
        if (DesktopSurface* surface = surfaceOf(handle))
        {
            if (surface->window)
                surface->window->swap();
            else
                surface->pbuffer->swap();
        }
    }

    // Delivers queued events, six ints each, and returns how many were written. An array of 14
    // ints has room for two, so with five pending, two are copied and three stay. A pbuffer has no
    // event source, so its queue stays empty and the result is 0.
    JNIEXPORT jint JNICALL Java_com_kelto_lu4m_desktop_Surface_nativePollEvents(JNIEnv* env, jclass,
                                                                                jlong handle, jintArray out)
    {
        DesktopSurface* surface = surfaceOf(handle);
        if (surface == nullptr || out == nullptr)
            return 0;
        if (surface->window)
            surface->window->poll(surface->pending);
        const jsize room = env->GetArrayLength(out) / 6;
        const jsize count = std::min<jsize>(room, static_cast<jsize>(surface->pending.size()));
        for (jsize i = 0; i < count; ++i)
            env->SetIntArrayRegion(out, i * 6, 6, surface->pending[i].values);
        // What did not fit waits for the next poll.
        surface->pending.erase(surface->pending.begin(), surface->pending.begin() + count);
        return count;
    }

    JNIEXPORT jboolean JNICALL Java_com_kelto_lu4m_desktop_Surface_nativeReadPixels(JNIEnv* env, jclass,
                                                                                    jlong handle, jint width,
                                                                                    jint height,
                                                                                    jbyteArray rgba)
    {
        // Dividing the array length avoids the overflow that width * height * 4 could cause in
        // int. With 64 bytes and a width of 4, 64 / 4 / 4 allows a height of up to 4.
        if (surfaceOf(handle) == nullptr || rgba == nullptr || width <= 0 || height <= 0 ||
            env->GetArrayLength(rgba) / 4 / width < height)
            return JNI_FALSE;
        std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
        // Rows must follow each other without padding to match the buffer's size. GL delivers the
        // bottom row first, and no flip is made here.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // The pixels come from the context that is current on this thread; the handle is only
        // checked for null.
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        if (glGetError() != GL_NO_ERROR)
            return JNI_FALSE;
        // Copied only after the error check, so a failed read leaves the Java array untouched.
        env->SetByteArrayRegion(rgba, 0, static_cast<jsize>(pixels.size()),
                                reinterpret_cast<jbyte*>(pixels.data()));
        return JNI_TRUE;
    }

    JNIEXPORT void JNICALL Java_com_kelto_lu4m_desktop_Surface_nativeDestroy(JNIEnv*, jclass, jlong handle)
    {
        // Deleting null does nothing, so a zero handle is harmless. Events still pending are
        // dropped with the surface.
        delete surfaceOf(handle);
    }

} // extern "C"
