/*
 * Drives the native exports in the way the Java host does and checks what the game's application,
 * the GL surface and the host see. A test normally initialises, sends frames or events, and is
 * shut down by the fixture; the recording application notes each hook it receives, in order. Time
 * comes from a variable the tests move, and pixels or recorded GL calls show what a frame drew.
 * The library's state is static and outlives a test, so set-up and tear-down put the clock, the
 * record and the GL state cache back.
 */
#include "EntryLayer.h"

#include "JniRecords.h"
#include "framework/App.h"
#include "framework/OSInterface.h"
#include "gr/EGL_State.h"
#include "hgr/DefaultResourceManager.h"
#include "hgr/Globals.h"
#include "io/AppDataInputStream.h"
#include "io/AppDataOutputStream.h"
#include "jni/JavaObject.h"
#include "lang/GlobalStorage.h"
#include "lang/System.h"
#include "pf/TextInput.h"
#include "pf/TextInputObserver.h"
#include "support/GlesContext.h"
#include "support/Jvm.h"
#include "support/RecordingGL.h"
#include "support/TempDir.h"
#include "support/app/RecordingApp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace
{

using test::appRecord;
using test::GlesContext;
using test::RecordingGL;

using Calls = std::vector<std::string>;

// The colour the recording application's frame leaves on the surface; finding it in a pixel proves
// that the frame was drawn.
const GlesContext::Rgba FRAME{48, 96, 144, 255};
const GlesContext::Rgba WHITE{255, 255, 255, 255};

// The clock the exports read, set by the tests.
int64_t s_nowMicros = 0;

// The exports as the host calls them: the real environment and renderer object, a real GL surface, the
// recording application as the game's, and a clock the test moves.
class EntryLayerTest : public ::testing::Test
{
public:
    EntryLayerTest() : renderer(assets.path(), data.path()) { surface.emplace(48, 32); }

    void SetUp() override
    {
        ASSERT_TRUE(surface->ok()) << surface->error();
        // The cache is static and may still describe the context of an earlier test. The new
        // surface starts in GL's initial state, so the cache has to as well.
        EGL_State::sm_current = EGL_State::sm_defaults;
        appRecord().reset();
        s_nowMicros = 1000000000;
        lang::System::setClock([] { return s_nowMicros; });
    }

    void TearDown() override
    {
        // Shut-down comes first because it still calls the application's hooks, which write to the
        // record. It also runs after tests that never initialised or have already shut down, so
        // the export has to accept both.
        deinit();
        lang::System::setClock(nullptr);
        appRecord().reset();
    }

    jint init(int width = 48, int height = 32)
    {
        jstring path = renderer.env()->NewStringUTF(data.path().c_str());
        const jint result = renderer.call(Java_com_kelto_lu4m_MyRenderer_nativeInit, width, height, path);
        // A native thread does not return to Java after each call, so local references would pile
        // up unless they are deleted by hand.
        renderer.env()->DeleteLocalRef(path);
        return result;
    }

    // Initialised, with the calls of the initialisation out of the record.
    void start()
    {
        // The assertion leaves this helper but not the calling test. Just the calls are cleared;
        // the recorded frame times stay.
        ASSERT_EQ(init(), 1);
        appRecord().calls.clear();
    }

    jint update() { return renderer.call(Java_com_kelto_lu4m_MyRenderer_nativeUpdate); }
    // What the host learns after a 0: the failure's message, or "quit" for none.
    std::string failure()
    {
        // A null string is the host's sign for a wanted end. The text has to be copied before its
        // reference is deleted.
        const auto text =
            static_cast<jstring>(renderer.call(Java_com_kelto_lu4m_MyRenderer_nativeGetFailure));
        if (!text)
            return "quit";
        const std::string message = jni::JavaObject::stringOf(renderer.env(), text).c_str();
        renderer.env()->DeleteLocalRef(text);
        return message;
    }
    void deinit() { renderer.call(Java_com_kelto_lu4m_MyRenderer_nativeDeinit); }
    void touch(int action, float x, float y, int pointer)
    {
        renderer.call(Java_com_kelto_lu4m_MyRenderer_nativeInput, action, x, y, pointer);
    }
    void key(int code, int down, int character)
    {
        renderer.call(Java_com_kelto_lu4m_MyRenderer_nativeKeyInput, code, down, character);
    }
    void loadFromUrl(const char* url)
    {
        // A null URL is passed on as a null Java string, so that tests can cover a link without
        // text.
        jstring link = url ? renderer.env()->NewStringUTF(url) : nullptr;
        renderer.call(Java_com_kelto_lu4m_MyRenderer_nativeLoadFromUrl, link);
        if (link)
            renderer.env()->DeleteLocalRef(link);
    }
    jint orientations()
    {
        return renderer.call(Java_com_kelto_lu4m_MyRenderer_nativeGetPossibleOrientations);
    }

    // Behind the GL state cache, as the game's world drawing paints, so the cache goes back to its
    // defaults afterwards.
    static void paintWhite()
    {
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // Without this the cache would still hold the frame's clear colour, skip setting it, and
        // the next frame would clear to white.
        EGL_State::sm_current = EGL_State::sm_defaults;
    }

    // Optional, so that a test can replace the GL context midway. The two folders are declared
    // before the renderer because its constructor is given their paths.
    std::optional<GlesContext> surface;
    test::TempDir assets;
    test::TempDir data;
    test::Renderer renderer;
};

// ---- Frames

TEST_F(EntryLayerTest, FrameTimeIsMeasuredFromTheEndOfInitialisationAndClamped)
{
    EXPECT_EQ(update(), 1) << "no application yet";
    // Five seconds pass before initialisation. They must not count, so the first frame below is
    // still 0.016 s.
    s_nowMicros += 5000000;
    start();
    struct Frame
    {
        int64_t gapMicros;
        float dt;
    };
    // Three seconds are cut to 0.1 and a clock that runs backwards gives 0. The last frame is
    // measured from the time after the step back: measured from the time before it, 1000 - 40000
    // would be negative and give 0 again.
    const Frame frames[] = {{16000, 16000 * 0.000001f}, {3000000, 0.1f}, {-40000, 0.0f}, {1000, 0.001f}};
    float clock = 0.0f;
    for (const Frame& frame : frames)
    {
        s_nowMicros += frame.gapMicros;
        ASSERT_EQ(update(), 1) << frame.gapMicros;
        // The context adds up the clamped times: 0.016, 0.116, 0.116 and 0.117 s. The current
        // frame is already included when the application is called.
        clock += frame.dt;
        EXPECT_FLOAT_EQ(appRecord().frameSeconds.back(), frame.dt) << frame.gapMicros;
        EXPECT_FLOAT_EQ(appRecord().contextTimes.back(), clock) << "the context's clock runs first";
    }
    EXPECT_EQ(appRecord().callsOf("update").front(), "update(0.016)");
}

TEST_F(EntryLayerTest, AFixedFrameTimeOfTheHostIsEveryFramesWhateverTimePasses)
{
    JNIEnv* const env = renderer.env();
    // Sets the Java system property that initialisation reads. A null clears it through a separate
    // method, because setProperty does not accept null.
    const auto setFrameTime = [env](const char* value)
    {
        jclass system = env->FindClass("java/lang/System");
        jstring name = env->NewStringUTF("lu4m.frameTime");
        jstring text = value ? env->NewStringUTF(value) : nullptr;
        jobject previous =
            value ? env->CallStaticObjectMethod(
                        system,
                        env->GetStaticMethodID(system, "setProperty",
                                               "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;"),
                        name, text)
                  : env->CallStaticObjectMethod(
                        system,
                        env->GetStaticMethodID(system, "clearProperty",
                                               "(Ljava/lang/String;)Ljava/lang/String;"),
                        name);
        // Both Java methods can throw, and most JNI calls are not allowed while an exception is
        // pending.
        EXPECT_FALSE(env->ExceptionCheck());
        // The text is null when the property is cleared, and the previous value is null when there
        // was none.
        for (jobject local :
             {static_cast<jobject>(system), static_cast<jobject>(name), static_cast<jobject>(text), previous})
            if (local)
                env->DeleteLocalRef(local);
    };
    // The value is in milliseconds, so a frame lasts 0.0125 s and the three frames below add up to
    // 0.0375 s.
    setFrameTime("12.5");
    start();
    const int64_t started = s_nowMicros;
    for (const int64_t gap : {0, 3000000, -40000})
    {
        s_nowMicros += gap;
        ASSERT_EQ(update(), 1);
        EXPECT_FLOAT_EQ(appRecord().frameSeconds.back(), 0.0125f) << gap;
    }
    EXPECT_FLOAT_EQ(appRecord().contextTimes.back(), 0.0375f);
    // What the game stamps with the system's time (a touch, a timer) reads the game's clock meanwhile, and
    // the host's clock once the library is shut down.
    EXPECT_EQ(lang::System::currentTimeMicros(), started + 37500);
    EXPECT_EQ(lang::System::currentTimeMillis(), (started + 37500) / 1000);
    deinit();
    // The host's clock has moved by 3000000 - 40000 = 2960000 microseconds, clearly apart from the
    // 37500 of the game's clock.
    EXPECT_EQ(lang::System::currentTimeMicros(), s_nowMicros);

    // Read at initialisation: a value no frame can take, or none, measures the frames again.
    for (const char* value : {"0", "250", "-5", "12ms", "", static_cast<const char*>(nullptr)})
    {
        // The property is set before the restart, which is when it is read. The null comes last in
        // the list and leaves the property cleared for later tests.
        setFrameTime(value);
        deinit();
        start();
        s_nowMicros += 16000;
        ASSERT_EQ(update(), 1);
        EXPECT_FLOAT_EQ(appRecord().frameSeconds.back(), 0.016f) << (value ? value : "(unset)");
    }
}

TEST_F(EntryLayerTest, EachFrameIsTheApplicationsThroughTheRenderingContext)
{
    start();
    // Recording starts after initialisation, so the count of clears belongs to the frame alone.
    RecordingGL gl;
    EXPECT_EQ(update(), 1);
    EXPECT_EQ(surface->pixel(0, 0), FRAME);
    EXPECT_EQ(surface->pixel(47, 31), FRAME);
    EXPECT_EQ(gl.count("glClear"), 1);
    // Everything else is cached now: the next frame only clears, with depth writes on for the clear only.
    gl.clear();
    EXPECT_EQ(update(), 1);
    EXPECT_EQ(gl.calls(), (Calls{RecordingGL::call("glDepthMask", GL_TRUE),
                                 RecordingGL::call("glClear", GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT),
                                 RecordingGL::call("glDepthMask", GL_FALSE)}));
}

TEST_F(EntryLayerTest, QuitRequestEndsTheProgramAtTheNextFrame)
{
    start();
    EXPECT_EQ(update(), 1);
    framework::App::get()->quit(2);
    // The quit code does not appear in the report: the frame returns 0 and the failure text is
    // null, which the helper turns into "quit".
    EXPECT_EQ(update(), 0);
    EXPECT_EQ(failure(), "quit");
    EXPECT_EQ(update(), 0) << "the request stays";
}

TEST_F(EntryLayerTest, ResizeResetsTheContextsSurfaceOnly)
{
    start();
    RecordingGL gl;
    EXPECT_EQ(renderer.call(Java_com_kelto_lu4m_MyRenderer_nativeResize, 24, 16), 1);
    // Repeating the same size must not reach GL again, so a single glViewport is expected for the
    // two calls.
    EXPECT_EQ(renderer.call(Java_com_kelto_lu4m_MyRenderer_nativeResize, 24, 16), 1);
    EXPECT_EQ(gl.calls("glViewport"), Calls{RecordingGL::call("glViewport", 0, 0, 24, 16)});
    EXPECT_EQ(appRecord().calls, Calls{}) << "the application is not told";
}

// ---- Level links, pause and resume

TEST_F(EntryLayerTest, LinkBeforeInitialisationReachesTheApplicationAfterActivation)
{
    loadFromUrl("svemo://example.invalid/first");
    // Only one link is kept while no application runs, and the later one replaces the first. It is
    // delivered last, when the application and its audio are active.
    loadFromUrl("svemo://example.invalid/level");
    ASSERT_EQ(init(), 1);
    EXPECT_EQ(appRecord().calls, (Calls{"init()", "activate(1)", "touchCancel()", "activateAudio(1)",
                                        "loadFromUrl(svemo://example.invalid/level)"}));
    // A second start shows that delivery used the pending link up.
    deinit();
    appRecord().calls.clear();
    ASSERT_EQ(init(), 1);
    EXPECT_EQ(appRecord().callsOf("loadFromUrl"), Calls{}) << "the pending link is empty";
}

TEST_F(EntryLayerTest, LinkAfterInitialisationGoesStraightToTheApplication)
{
    start();
    loadFromUrl("svemo://example.invalid/now");
    // A null link still reaches the application, as an empty string.
    loadFromUrl(nullptr);
    EXPECT_EQ(appRecord().calls, (Calls{"loadFromUrl(svemo://example.invalid/now)", "loadFromUrl()"}));
    // A link that was delivered directly must not be stored too, or the next start would open it a
    // second time.
    deinit();
    appRecord().calls.clear();
    ASSERT_EQ(init(), 1);
    EXPECT_EQ(appRecord().callsOf("loadFromUrl"), Calls{});
}

TEST_F(EntryLayerTest, PauseAndResumeActivateTheApplicationThenItsAudio)
{
    // Without an application a pause has nobody to tell. The call must leave no failure behind and
    // must not prevent the start that follows.
    renderer.call(Java_com_kelto_lu4m_MyRenderer_nativePause);
    start();
    renderer.call(Java_com_kelto_lu4m_MyRenderer_nativePause);
    renderer.call(Java_com_kelto_lu4m_MyRenderer_nativeResume);
    // The application comes before its audio in both directions. Shut-down uses the opposite
    // order, audio first.
    EXPECT_EQ(appRecord().calls, (Calls{"activate(0)", "touchCancel()", "activateAudio(0)", "activate(1)",
                                        "touchCancel()", "activateAudio(1)"}));
}

// ---- Keys and touches

struct KeyPress
{
    int code;
    int down;
    int character;
};

struct KeyCase
{
    const char* name;
    std::vector<KeyPress> presses;
    Calls calls;
    std::vector<short> characters;
};

// A text input's client that takes every character and records each one it is offered.
struct OfferedCharacters : pf::TextInputObserver
{
    bool acceptInput(const lang::String&, short character) override
    {
        // Returning true lets the character into the text, which is why the test without an
        // application finds "z" in the input.
        characters.push_back(character);
        return true;
    }
    void inputChanged(const lang::String&) override {}

    std::vector<short> characters;
};

TEST_F(EntryLayerTest, KeysReachTheApplicationOnceAndEveryPressedCharacterTheTextInput)
{
    // Host codes 4 and 82 become the application's keys 86 and 87. A repeated press is one keyDown
    // but offers its character again; a release offers none, and the release of a key that is up
    // is dropped. An unmapped code still offers its character.
    const KeyCase cases[] = {
        {"back held", {{4, 1, 'x'}, {4, 1, 'x'}}, {"keyDown(86)"}, {'x', 'x'}},
        {"unmapped", {{24, 1, 'a'}}, {}, {'a'}},
        {"menu pressed and released", {{82, 1, 0}, {82, 0, 0}}, {"keyDown(87)", "keyUp(87)"}, {0}},
        {"release of a key that is up", {{4, 0, 'q'}}, {}, {}},
        {"back pressed twice",
         {{4, 1, 0}, {4, 0, 0}, {4, 1, 0}},
         {"keyDown(86)", "keyUp(86)", "keyDown(86)"},
         {0, 0}},
    };
    for (const KeyCase& c : cases)
    {
        // The restart releases the keys held by the case before. The first case leaves key 4 down;
        // without a restart, the last case would miss its first keyDown.
        start();
        // Declared before the input, so that the observer outlives the input that refers to it.
        OfferedCharacters offered;
        pf::TextInput input;
        input.activate("", &offered);
        for (const KeyPress& press : c.presses)
            key(press.code, press.down, press.character);
        EXPECT_EQ(appRecord().calls, c.calls) << c.name;
        EXPECT_EQ(offered.characters, c.characters) << c.name;
    }
}

TEST_F(EntryLayerTest, CharactersReachTheTextInputWithoutAnApplication)
{
    // As inside an earlier call of the host, which the keyboard is opened from.
    s_env = renderer.env();
    s_activityObject = renderer.object();
    OfferedCharacters offered;
    pf::TextInput input;
    input.activate("", &offered);
    key(4, 1, 'z');
    // The release adds nothing, so one character is expected for the two calls.
    key(4, 0, 'z');
    EXPECT_EQ(offered.characters, std::vector<short>{'z'});
    EXPECT_STREQ(input.input().c_str(), "z");
    EXPECT_EQ(appRecord().calls, Calls{});
}

struct Touch
{
    int action;
    float x;
    float y;
    int pointer;
};

struct TouchCase
{
    const char* name;
    std::vector<Touch> touches;
    Calls calls;
};

TEST_F(EntryLayerTest, TouchesReachTheApplicationAndPointerZeroWorksTheMouse)
{
    // NaN, infinity and 1e20 have no int value, and converting them is undefined in C++. Such a
    // touch is dropped whole, without so much as a touch hook.
    const float nan = std::nanf("");
    // Actions 0 and 1 are down and up, 2 and 4 both move, 3 cancels and 5 is ignored. Pointer 0
    // also moves the mouse and works key 57. While that key is held, a second down is just a
    // touch; an up without a down is likewise just a touch. Other pointers leave the mouse alone.
    // Fractions are cut toward zero: -2.7 becomes -2.
    const TouchCase cases[] = {
        {"move as 4", {{4, 5, 6, 0}}, {"touchMoved(0, 5, 6)", "mouseMove(5, 6)"}},
        {"move as 2", {{2, 5, 6, 0}}, {"touchMoved(0, 5, 6)", "mouseMove(5, 6)"}},
        {"action 5", {{5, 5, 6, 0}}, {}},
        {"pointer 0 down", {{0, 10, 20, 0}}, {"touchBegan(0, 10, 20)", "mouseMove(10, 20)", "keyDown(57)"}},
        {"pointer 0 down twice",
         {{0, 10, 20, 0}, {0, 11, 21, 0}},
         {"touchBegan(0, 10, 20)", "mouseMove(10, 20)", "keyDown(57)", "touchBegan(0, 11, 21)"}},
        {"pointer 0 down and up",
         {{0, 10, 20, 0}, {1, 12, 22, 0}},
         {"touchBegan(0, 10, 20)", "mouseMove(10, 20)", "keyDown(57)", "touchEnded(0, 12, 22)",
          "mouseMove(12, 22)", "keyUp(57)"}},
        {"pointer 0 up without down", {{1, 12, 22, 0}}, {"touchEnded(0, 12, 22)"}},
        {"pointer 1",
         {{0, 1, 2, 1}, {2, 3, 4, 1}, {1, 3, 4, 1}},
         {"touchBegan(1, 1, 2)", "touchMoved(1, 3, 4)", "touchEnded(1, 3, 4)"}},
        {"cancel", {{3, 7, 8, 0}}, {"touchCancel()"}},
        {"truncation toward zero", {{2, -2.7f, 3.9f, 2}}, {"touchMoved(2, -2, 3)"}},
        {"no pixel", {{0, nan, 3, 0}, {0, 3, 1e20f, 0}, {2, -INFINITY, 3, 0}}, {}},
    };
    for (const TouchCase& c : cases)
    {
        // "pointer 0 down twice" ends with key 57 held. Without a fresh application, the next case
        // would get no keyDown.
        start();
        for (const Touch& t : c.touches)
            touch(t.action, t.x, t.y, t.pointer);
        EXPECT_EQ(appRecord().calls, c.calls) << c.name;
    }
}

TEST_F(EntryLayerTest, TouchesWithoutAnApplicationGoNowhere)
{
    // Unlike a link, an early touch is not kept for the application that starts later, and it
    // leaves no button held.
    touch(0, 10, 20, 0);
    ASSERT_EQ(init(), 1);
    EXPECT_EQ(appRecord().callsOf("touchBegan"), Calls{});
    EXPECT_FALSE(framework::App::get()->isKeyDown(framework::App::LBUTTON));
}

// ---- Orientations

struct OrientationCase
{
    int orientation;
    std::vector<int> allowed;
    // Bit n stands for orientation n.
    jint mask;
};

TEST_F(EntryLayerTest, PossibleOrientationsAreTheConfiguredOnesAsBits)
{
    EXPECT_EQ(orientations(), 1) << "the default configuration";
    // The configured orientation and the allowed ones are joined: 1 with 0 and 3 gives 2 + 1 + 8 =
    // 11. Duplicates count once, and values outside 0 to 3 add nothing, so 7 with 1, -1 and 4
    // leaves 2.
    const OrientationCase cases[] = {
        {1, {0, 3}, 11}, {2, {}, 4}, {3, {3, 3}, 8}, {7, {1, -1, 4}, 2}, {0, {0, 1, 2, 3}, 15},
    };
    for (const OrientationCase& c : cases)
    {
        appRecord().configure = [&c](framework::App::Configuration& configuration)
        {
            configuration.orientation = static_cast<gr::Context::OrientationType>(c.orientation);
            for (const int orientation : c.allowed)
                configuration.allowedOrientations.add(static_cast<gr::Context::OrientationType>(orientation));
        };
        // The hook has to be in place before this call, since initialisation is when the
        // application's configuration is taken.
        ASSERT_EQ(init(), 1);
        EXPECT_EQ(orientations(), c.mask) << c.orientation;
        deinit();
        EXPECT_EQ(orientations(), 1) << "shut-down resets the configuration";
    }
}

// ---- Failures

TEST_F(EntryLayerTest, InitialisationWithoutAnApplicationFails)
{
    appRecord().initFails = true;
    testing::internal::CaptureStdout();
    EXPECT_EQ(init(), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("EXCEPTION: Creating app failed\n"),
              std::string::npos);
    EXPECT_EQ(failure(), "Creating app failed");
    // Initialisation has reported the failure through its own result, so the next frame does not
    // report it again.
    EXPECT_EQ(update(), 1) << "no application runs";
    appRecord().initFails = false;
    ASSERT_EQ(init(), 1) << "a later initialisation starts afresh";
    EXPECT_EQ(update(), 1);
    EXPECT_EQ(surface->pixel(3, 3), FRAME);
}

TEST_F(EntryLayerTest, ExceptionFromAFrameEndsTheProgram)
{
    start();
    appRecord().failingHook = "update";
    testing::internal::CaptureStdout();
    EXPECT_EQ(update(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "EXCEPTION: update failed\n");
    EXPECT_EQ(failure(), "update failed") << "the host tells it from a quit";
    appRecord().failingHook.clear();
    // With the hook working again, the same application runs on: a failed frame does not shut it
    // down.
    EXPECT_EQ(update(), 1);
    EXPECT_EQ(failure(), "quit") << "a frame that runs ends the report";
}

struct FailureCase
{
    const char* hook;
    // A plain function pointer, so the lambdas capture nothing and receive the fixture as an
    // argument.
    void (*call)(EntryLayerTest&);
};

// No exception reaches the JVM from any export; one that no result can report ends the next frame.
TEST_F(EntryLayerTest, ExceptionFromAnyOtherExportIsReportedAndEndsTheNextFrame)
{
    // Each event is chosen to reach its hook. keyUp needs a press first, since releasing a key
    // that is up is dropped. touchBegan uses pointer 3 to stay clear of the mouse, while mouseMove
    // needs pointer 0.
    const FailureCase cases[] = {
        {"keyDown", [](EntryLayerTest& t) { t.key(4, 1, 0); }},
        {"keyUp",
         [](EntryLayerTest& t)
         {
             t.key(4, 1, 0);
             t.key(4, 0, 0);
         }},
        {"touchBegan", [](EntryLayerTest& t) { t.touch(0, 1, 1, 3); }},
        {"mouseMove", [](EntryLayerTest& t) { t.touch(2, 1, 1, 0); }},
        {"touchCancel", [](EntryLayerTest& t) { t.touch(3, 1, 1, 0); }},
        {"activate", [](EntryLayerTest& t) { t.renderer.call(Java_com_kelto_lu4m_MyRenderer_nativePause); }},
        {"activateAudio",
         [](EntryLayerTest& t) { t.renderer.call(Java_com_kelto_lu4m_MyRenderer_nativeResume); }},
        {"loadFromUrl", [](EntryLayerTest& t) { t.loadFromUrl("svemo://example.invalid/x"); }},
    };
    for (const FailureCase& c : cases)
    {
        start();
        // Set after the start, because initialisation itself calls some of these hooks, such as
        // activate, and would fail.
        appRecord().failingHook = c.hook;
        testing::internal::CaptureStdout();
        c.call(*this);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("EXCEPTION: ") + c.hook + " failed\n");
        // The hook works again before the next frame, so the 0 below can only be the failure kept
        // from the event.
        appRecord().failingHook.clear();
        EXPECT_EQ(update(), 0) << c.hook;
        EXPECT_EQ(failure(), std::string(c.hook) + " failed");
        EXPECT_EQ(update(), 1) << c.hook << ": reported once";
    }
}

TEST_F(EntryLayerTest, ExceptionFromShutDownIsReportedAndEndsTheNextFrame)
{
    start();
    // The first hook that shut-down calls. The export returns nothing, so the failure waits for
    // the next frame, although no new application has been started.
    appRecord().failingHook = "activateAudio";
    testing::internal::CaptureStdout();
    deinit();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "EXCEPTION: activateAudio failed\n");
    appRecord().failingHook.clear();
    EXPECT_EQ(update(), 0);
}

// ---- Shut-down and a new start in the same process

TEST_F(EntryLayerTest, ShutDownThenInitialisationStartsAfresh)
{
    start();
    EXPECT_EQ(io::AppDataOutputStream::rootPath(), data.path().c_str());
    const hgr::Globals* const globals = lang::GlobalStorage::sm_instance.hgrGlobals;
    ASSERT_NE(globals, nullptr);
    ASSERT_NE(globals->resourceManager.ptr(), nullptr) << "the 3D resource manager is installed";
    // The cast is static and relies on initialisation having installed exactly this kind of
    // manager.
    EXPECT_NE(static_cast<const hgr::DefaultResourceManager&>(*globals->resourceManager).context(), nullptr);
    deinit();
    EXPECT_EQ(lang::GlobalStorage::sm_instance.hgrGlobals, nullptr) << "released with its context";
    // The application is silenced and deactivated before its destructor runs, so its hooks still
    // find a complete object.
    EXPECT_EQ(appRecord().calls,
              (Calls{"activateAudio(0)", "activate(0)", "touchCancel()", "~RecordingApp()"}));
    EXPECT_EQ(framework::App::get(), nullptr);
    EXPECT_EQ(io::AppDataInputStream::rootPath(), "");
    EXPECT_EQ(io::AppDataOutputStream::rootPath(), "");
    EXPECT_EQ(EGL_State::sm_current.capabilities.size(), 0);
    // Without an application a frame draws nothing and goes on.
    paintWhite();
    EXPECT_EQ(update(), 1);
    EXPECT_EQ(surface->pixel(20, 10), WHITE);

    // Empties the record, so that a second destructor call for the first application would be
    // noticed at the end.
    appRecord().calls.clear();
    ASSERT_EQ(init(), 1);
    ASSERT_NE(framework::App::get(), nullptr);
    ASSERT_NE(lang::GlobalStorage::sm_instance.hgrGlobals, nullptr) << "a new manager for the new context";
    paintWhite();
    EXPECT_EQ(update(), 1);
    EXPECT_EQ(surface->pixel(20, 10), FRAME);
    EXPECT_EQ(appRecord().callsOf("~RecordingApp"), Calls{}) << "the first one's destructor ran once";
}

TEST_F(EntryLayerTest, SecondInitialisationEndsTheRunningApplicationFirst)
{
    start();
    ASSERT_EQ(init(), 1);
    // The old application is gone before the new one's init, so the two never exist side by side.
    EXPECT_EQ(appRecord().calls, (Calls{"activateAudio(0)", "activate(0)", "touchCancel()", "~RecordingApp()",
                                        "init()", "activate(1)", "touchCancel()", "activateAudio(1)"}));
    EXPECT_NE(framework::App::get(), nullptr);
    EXPECT_EQ(update(), 1);
    EXPECT_EQ(appRecord().frameSeconds.size(), 1u) << "the second application gets the frame";
}

// A new start usually comes with a new GL context, in GL's initial state: the engine's cache of GL state
// must not believe what the previous context left, or it would skip calls the new one needs.
TEST_F(EntryLayerTest, FirstFrameOfANewStartOnAFreshGlContextSetsItsClearColour)
{
    start();
    EXPECT_EQ(update(), 1);
    // Shut-down runs while the old context still exists, since GL objects can be released only
    // through a living context.
    deinit();
    surface.reset();
    surface.emplace(48, 32);
    ASSERT_TRUE(surface->ok()) << surface->error();
    ASSERT_EQ(init(), 1);
    // Created after initialisation, so the one glClearColor has to come from the frame. A cache
    // that still held the colour of the first context would give 0.
    RecordingGL gl;
    EXPECT_EQ(update(), 1);
    EXPECT_EQ(gl.count("glClearColor"), 1);
    EXPECT_EQ(surface->pixel(5, 5), FRAME);
}

// ---- The operating-system interface the application gets

TEST_F(EntryLayerTest, SilentProfileIsTheHostsAnswer)
{
    start();
    framework::OSInterface* os = framework::App::get()->os();
    ASSERT_NE(os, nullptr);
    EXPECT_FALSE(os->isSilentProfile()) << "the host's default";
    JNIEnv* env = renderer.env();
    jclass rendererClass = env->GetObjectClass(renderer.object());
    jmethodID setAnswer =
        env->GetMethodID(rendererClass, "setAnswer", "(Ljava/lang/String;Ljava/lang/String;)V");
    jstring name = env->NewStringUTF("isSilentProfile");
    jstring value = env->NewStringUTF("true");
    // The host object now answers true under this method's name. The second question has to see
    // the change, so the interface must not keep its first answer.
    env->CallVoidMethod(renderer.object(), setAnswer, name, value);
    ASSERT_TRUE(test::Jvm::checkNoException());
    EXPECT_TRUE(os->isSilentProfile());
    env->DeleteLocalRef(value);
    env->DeleteLocalRef(name);
    env->DeleteLocalRef(rendererClass);
}

} // namespace
