// Every native method the host calls, and the process-wide objects of the shell. This is the system's
// outermost exception boundary: nothing thrown reaches the JVM.
#include "EntryLayer.h"

#include "JniRecords.h"
#include "framework/AndroidOSInterface.h"
#include "framework/App.h"
#include "framework/init.h"
#include "gr/EGL_Context.h"
#include "hgr/DefaultResourceManager.h"
#include "hgr/Globals.h"
#include "io/AppDataInputStream.h"
#include "io/AppDataOutputStream.h"
#include "jni/JavaObject.h"
#include "lang/Debug.h"
#include "lang/Exception.h"
#include "lang/GlobalStorage.h"
#include "lang/Ptr.h"
#include "lang/String.h"
#include "lang/System.h"
#include "lang/lang_Globals.h"
#include "pf/TextInputImpl.h"
#include "pf/WebViewImpl.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace
{

using framework::App;

// ---- The process-wide objects, made at library load in this order

// The running application; null before initialisation and after shut-down.
App* s_app = nullptr;
App::Configuration s_configuration;
// The context's owner, from initialisation to shut-down.
lang::Ptr<gr::Context> s_context;
lang::Ptr<hgr::DefaultResourceManager> s_resourceManager;
// A link that came while no application existed; initialisation hands it on.
lang::String s_pendingUrl;
framework::AndroidOSInterface s_os;
// Wall-clock microseconds of the previous frame.
int64_t s_previousFrameMicros = 0;
// Microseconds every frame takes whatever the wall clock says, when the host asks for a fixed frame
// time; 0 measures the frames.
int64_t s_fixedFrameMicros = 0;
// The clock the system's time was read from before a fixed frame time put the game's clock in its place;
// null while it is not replaced.
lang::System::Clock s_hostClock = nullptr;
// An exception ended an export that has no result to report it with: the next frame ends the program.
bool s_failurePending = false;
// The message of the exception that ended the initialisation or the run, so that the host can tell a
// failure from the game's own quit; empty while nothing failed.
lang::String s_failure;

// The host's key codes of its back and menu keys.
const int HOST_KEY_BACK = 4;
const int HOST_KEY_MENU = 82;
// Longer frames are taken as this long, so that a stall does not leap the game ahead.
const float MAX_FRAME_SECONDS = 0.1f;
// The host's system property with a fixed frame time in milliseconds, for deterministic scripted runs.
const char* const FRAME_TIME_PROPERTY = "lu4m.frameTime";

// The fixed frame time the host asks for, in microseconds: a number of milliseconds above 0 and at
// most the longest frame; 0 when the property is unset or holds anything else.
int64_t hostFixedFrameMicros()
{
    const lang::String text =
        jni::JavaObject::findClass("java/lang/System")
            .callStaticObjectMethod("getProperty", "(Ljava/lang/String;)Ljava/lang/String;",
                                    {lang::String(FRAME_TIME_PROPERTY)})
            .text();
    if (text.length() == 0)
    {
        return 0;
    }
    char* end = nullptr;
    const double milliseconds = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(milliseconds) || milliseconds <= 0.0 ||
        milliseconds > MAX_FRAME_SECONDS * 1000.0f)
    {
        lang::Debug::printf("ignoring %s '%s'\n", FRAME_TIME_PROPERTY, text.c_str());
        return 0;
    }
    return std::llround(milliseconds * 1000.0);
}

// With a fixed frame time the system's time is the game's clock, the start of the current frame, so that
// what the game stamps with it (touches, timers, seeds) is the same however fast the frames come.
int64_t gameClockMicros()
{
    return s_previousFrameMicros;
}

// Every export starts here: later calls into Java go to the object and thread of this call.
void storeJniRecords(JNIEnv* env, jobject renderer)
{
    s_env = env;
    s_activityObject = renderer;
}

// Runs the work of an export; an exception is reported and makes the result false. The exports of the
// render thread keep its message in the failure record; the web view's threads pass none.
template <class Work> bool guarded(const char* where, Work work, lang::String* failure = nullptr)
{
    try
    {
        work();
        return true;
    }
    catch (const lang::Throwable& error)
    {
        lang::Debug::printf("Throwable from %s, exiting...\n", where);
        error.showExceptionDialog();
        if (failure)
        {
            *failure = error.getMessage().format();
        }
    }
    catch (...)
    {
        lang::Debug::printf("Unknown exception from %s, exiting...\n", where);
        if (failure)
        {
            *failure = lang::String("Unknown exception from ") + where;
        }
    }
    return false;
}

// For the exports without a result: a failure ends the program at the next frame.
template <class Work> void guardedInput(const char* where, Work work)
{
    if (!guarded(where, work, &s_failure))
    {
        s_failurePending = true;
    }
}

// Leaves nothing of a running system behind, so that a later initialisation starts afresh.
void shutDown()
{
    lang::Debug::printf("Deinit\n");
    if (s_app)
    {
        s_app->activateAudio(false);
        s_app->activate(false);
    }
    s_resourceManager = nullptr;
    s_app = nullptr;
    s_configuration = App::Configuration();
    if (App::initialized())
    {
        App::deleteApp();
    }
    // The installed resource manager goes before the context it holds.
    hgr::Globals::cleanup();
    s_context = nullptr;
    hgr::Globals::cleanup();
    lang::lang_Globals::cleanup();
    lang::GlobalStorage::release();
    if (s_hostClock)
    {
        lang::System::setClock(s_hostClock);
        s_hostClock = nullptr;
    }
    lang::Debug::printf("deinit done\n");
}

void initialize(int width, int height, const lang::String& dataPath)
{
    // A system still running, or left half made by a failed initialisation, is shut down first: a
    // second application would leak the first, and a context made beside an earlier one would have its
    // GL state records emptied by the earlier one's release.
    shutDown();
    lang::Debug::printf("init\n");
    framework::configure(s_configuration, s_os);
    io::AppDataInputStream::setRootPath(dataPath);
    io::AppDataOutputStream::setRootPath(dataPath);
    s_context = gr::EGL_createContext(width, height, gr::Context::ORIENTATION_0);
    s_resourceManager = new hgr::DefaultResourceManager(s_context.ptr());
    hgr::DefaultResourceManager::set(s_resourceManager.ptr());
    s_app = framework::init(&s_os, s_context.ptr());
    if (!s_app)
    {
        lang::throwError(lang::Exception(lang::Format("Creating app failed")));
    }
    s_previousFrameMicros = lang::System::currentTimeMicros();
    s_fixedFrameMicros = hostFixedFrameMicros();
    if (s_fixedFrameMicros > 0)
    {
        s_hostClock = lang::System::clock();
        lang::System::setClock(gameClockMicros);
    }
    s_app->activate(true);
    s_app->activateAudio(true);
    if (s_pendingUrl.length() > 0)
    {
        const lang::String url = s_pendingUrl;
        s_app->loadFromUrl(url);
        s_pendingUrl.clear();
    }
    lang::Debug::printf("init successful\n");
}

// Seconds since the previous frame, never below 0 nor above the longest frame.
float frameSeconds(int64_t previous, int64_t now)
{
    const float seconds = static_cast<float>(now - previous) * 0.000001f;
    if (seconds < 0.0f)
    {
        return 0.0f;
    }
    return seconds > MAX_FRAME_SECONDS ? MAX_FRAME_SECONDS : seconds;
}

// Screen coordinates as the touch screen reports them; false for a value no pixel can have.
bool pixelOf(float coordinate, int& pixel)
{
    if (!std::isfinite(coordinate) || std::fabs(coordinate) >= 2147483648.0f)
    {
        return false;
    }
    pixel = static_cast<int>(coordinate);
    return true;
}

// Pointer 0 also works the mouse: its position and the LBUTTON key.
void touch(int action, const framework::TouchEvent& event)
{
    const bool mouse = event.id == 0;
    switch (action)
    {
    case 0:
        s_app->touchBegan(event);
        if (mouse && !s_app->isKeyDown(App::LBUTTON))
        {
            s_app->mouseMove(event.x, event.y);
            s_app->keyDown(App::LBUTTON);
            s_app->setKeyDown(App::LBUTTON, true);
        }
        break;
    case 1:
        s_app->touchEnded(event);
        if (mouse && s_app->isKeyDown(App::LBUTTON))
        {
            s_app->mouseMove(event.x, event.y);
            s_app->keyUp(App::LBUTTON);
            s_app->setKeyDown(App::LBUTTON, false);
        }
        break;
    case 2:
    case 4:
        s_app->touchMoved(event);
        if (mouse)
        {
            s_app->mouseMove(event.x, event.y);
        }
        break;
    case 3:
        s_app->touchCancel();
        break;
    default:
        break;
    }
}

// A held key reaches the application once, however often the host repeats it.
void key(int keyCode, bool down, int character)
{
    const App::KeyType key = keyCode == HOST_KEY_BACK   ? App::KEY_BACK
                             : keyCode == HOST_KEY_MENU ? App::KEY_MENU
                                                        : App::NONE;
    if (down)
    {
        pf::textInputImpl(character);
        lang::Debug::printf("J: Key pressed %d\n", character);
    }
    if (key == App::NONE || !s_app)
    {
        return;
    }
    if (down && !s_app->isKeyDown(key))
    {
        s_app->keyDown(key);
    }
    else if (!down && s_app->isKeyDown(key))
    {
        s_app->keyUp(key);
    }
    s_app->setKeyDown(key, down);
}

// Bit v stands for orientation v; a value outside 0 to 3 has no bit.
int orientationBit(int orientation)
{
    return orientation >= 0 && orientation <= 3 ? 1 << orientation : 0;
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
        // A failure that still waits for its frame keeps its message.
        if (!s_failurePending)
        {
            s_failure.clear();
        }
        const auto work = [env, width, height, dataPath]
        { initialize(width, height, jni::JavaObject::stringOf(env, dataPath)); };
        return guarded("initialization", work, &s_failure) ? 1 : 0;
    }

    JNIEXPORT jint JNICALL Java_com_kelto_lu4m_MyRenderer_nativeUpdate(JNIEnv* env, jobject renderer)
    {
        storeJniRecords(env, renderer);
        const int64_t previous = s_previousFrameMicros;
        s_previousFrameMicros =
            s_fixedFrameMicros > 0 ? previous + s_fixedFrameMicros : lang::System::currentTimeMicros();
        if (s_failurePending)
        {
            s_failurePending = false;
            return 0;
        }
        s_failure.clear();
        if (!s_app || !s_context || !s_context->ready())
        {
            return 1;
        }
        const float dt = frameSeconds(previous, s_previousFrameMicros);
        bool goOn = false;
        const auto work = [dt, &goOn]
        {
            s_context->setTime(s_context->time() + dt);
            s_app->update(dt, s_context.ptr(), 3);
            goOn = !s_app->quitRequested();
        };
        // The host ends on 0.
        return guarded("mainloop", work, &s_failure) && goOn ? 1 : 0;
    }

    JNIEXPORT jstring JNICALL Java_com_kelto_lu4m_MyRenderer_nativeGetFailure(JNIEnv* env, jobject renderer)
    {
        storeJniRecords(env, renderer);
        return s_failure.length() > 0 ? env->NewStringUTF(s_failure.c_str()) : nullptr;
    }

    JNIEXPORT jint JNICALL Java_com_kelto_lu4m_MyRenderer_nativeResize(JNIEnv* env, jobject renderer,
                                                                       jint width, jint height)
    {
        storeJniRecords(env, renderer);
        guardedInput("resize",
                     [width, height]
                     {
                         lang::Debug::printf("resize (%d, %d)", width, height);
                         if (s_context)
                         {
                             s_context->reset(width, height);
                         }
                     });
        return 1;
    }

    JNIEXPORT void JNICALL Java_com_kelto_lu4m_MyRenderer_nativeInput(JNIEnv* env, jobject renderer,
                                                                      jint action, jfloat x, jfloat y,
                                                                      jint pointerId)
    {
        storeJniRecords(env, renderer);
        framework::TouchEvent event = {pointerId, 0, 0};
        if (!s_app || !pixelOf(x, event.x) || !pixelOf(y, event.y))
        {
            return;
        }
        guardedInput("input", [action, &event] { touch(action, event); });
    }

    JNIEXPORT void JNICALL Java_com_kelto_lu4m_MyRenderer_nativeKeyInput(JNIEnv* env, jobject renderer,
                                                                         jint keyCode, jint down,
                                                                         jint unicodeCharacter)
    {
        storeJniRecords(env, renderer);
        guardedInput("key input",
                     [keyCode, down, unicodeCharacter] { key(keyCode, down != 0, unicodeCharacter); });
    }

    JNIEXPORT void JNICALL Java_com_kelto_lu4m_MyRenderer_nativePause(JNIEnv* env, jobject renderer)
    {
        storeJniRecords(env, renderer);
        guardedInput("pause",
                     []
                     {
                         if (s_app)
                         {
                             s_app->activate(false);
                             s_app->activateAudio(false);
                         }
                     });
    }

    JNIEXPORT void JNICALL Java_com_kelto_lu4m_MyRenderer_nativeResume(JNIEnv* env, jobject renderer)
    {
        storeJniRecords(env, renderer);
        guardedInput("resume",
                     []
                     {
                         if (s_app)
                         {
                             s_app->activate(true);
                             s_app->activateAudio(true);
                         }
                     });
    }

    JNIEXPORT void JNICALL Java_com_kelto_lu4m_MyRenderer_nativeDeinit(JNIEnv* env, jobject renderer)
    {
        storeJniRecords(env, renderer);
        guardedInput("shut-down", shutDown);
    }

    JNIEXPORT void JNICALL Java_com_kelto_lu4m_MyRenderer_nativeLoadFromUrl(JNIEnv* env, jobject renderer,
                                                                            jstring url)
    {
        storeJniRecords(env, renderer);
        guardedInput("level link",
                     [env, url]
                     {
                         const lang::String link = jni::JavaObject::stringOf(env, url);
                         if (s_app)
                         {
                             s_pendingUrl.clear();
                             s_app->loadFromUrl(link);
                         }
                         else
                         {
                             s_pendingUrl = link;
                         }
                     });
    }

    JNIEXPORT jint JNICALL Java_com_kelto_lu4m_MyRenderer_nativeGetPossibleOrientations(JNIEnv* env,
                                                                                        jobject renderer)
    {
        storeJniRecords(env, renderer);
        int orientations = orientationBit(s_configuration.orientation);
        for (const gr::Context::OrientationType orientation : s_configuration.allowedOrientations)
        {
            orientations |= orientationBit(orientation);
        }
        return orientations;
    }

    JNIEXPORT void JNICALL Java_com_kelto_lu4m_WebViewWrapper_urlLoadedCallback(JNIEnv* env, jobject,
                                                                                jlong nativeWebView,
                                                                                jboolean ok, jstring url)
    {
        if (nativeWebView != 0)
        {
            guarded("page load",
                    [env, nativeWebView, ok, url] {
                        pf::WebViewImpl::urlLoaded(nativeWebView, ok != JNI_FALSE,
                                                   jni::JavaObject::stringOf(env, url));
                    });
        }
    }

    JNIEXPORT jint JNICALL Java_com_kelto_lu4m_WebViewWrapper_linkClickedCallback(JNIEnv* env, jobject,
                                                                                  jlong nativeWebView,
                                                                                  jstring url)
    {
        int answer = -1;
        if (nativeWebView != 0)
        {
            guarded("link click",
                    [env, nativeWebView, url, &answer] {
                        answer =
                            pf::WebViewImpl::linkClicked(nativeWebView, jni::JavaObject::stringOf(env, url));
                    });
        }
        return answer;
    }

    JNIEXPORT void JNICALL Java_com_kelto_lu4m_WebViewWrapper_callLuaFunction(JNIEnv* env, jobject,
                                                                              jlong nativeWebView,
                                                                              jstring call)
    {
        if (nativeWebView != 0)
        {
            guarded("page script call",
                    [env, nativeWebView, call] {
                        pf::WebViewImpl::callLuaFunction(nativeWebView, jni::JavaObject::stringOf(env, call));
                    });
        }
    }

    JNIEXPORT void JNICALL Java_com_kelto_burstly_InterstitialAdWrapper_onInterstitialAdRequestCompleted(
        JNIEnv*, jobject, jlong, jboolean)
    {
    }
}
