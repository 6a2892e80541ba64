#pragma once

#include "Containers/DataDictionary.h"
#include "engine/graphics/gr/FakeContext.h"
#include "lang/Ptr.h"
#include "screens/GameViewEnvironment.h"
#include "shell/GameParams.h"
#include "ui/scenes/Animator.h"
#include "ui/scenes/Event.h"
#include "ui/scenes/Scene.h"
#include "ui/scenes/SceneManager.h"
#include "ui/widgets/View.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace uitest
{

using Lines = std::vector<std::string>;

// A log shared by the recorders of one test, in the order things happened.
struct Log
{
    Lines lines;

    void add(const std::string& line) { lines.push_back(line); }
    // Returns what was logged since the last take.
    Lines take()
    {
        Lines taken;
        taken.swap(lines);
        return taken;
    }
};

// A view that logs every touch and key it hears, by its name: "A started 7", "B enter 7", "A cancel 7".
class RecordingView : public UI::View
{
public:
    RecordingView(Log& log, const char* name, UIRect frame) : m_log(log)
    {
        SetViewName(name);
        Init(frame);
    }

    void TouchesStarted(const UI::Event& e) override { note("started", e); }
    void TouchesFinishedInside(const UI::Event& e) override { note("finished inside", e); }
    void TouchesFinishedOutside(const UI::Event& e) override { note("finished outside", e); }
    void TouchesMovedInside(const UI::Event& e) override { note("inside", e); }
    void TouchesMovedOutside(const UI::Event& e) override { note("outside", e); }
    void TouchesMovedEnter(const UI::Event& e) override { note("enter", e); }
    void TouchesMovedExit(const UI::Event& e) override { note("exit", e); }
    void TouchesCancel(const UI::Event& e) override { note("cancel", e); }
    bool KeyDown(const UI::Event& e) override
    {
        m_log.add(GetViewName().c_str() + std::string(" key ") + std::to_string(e.keyCode));
        lastEvent = e;
        return takesKeys || View::KeyDown(e);
    }

    bool takesKeys = false;
    UI::Event lastEvent;

private:
    void note(const char* what, const UI::Event& e)
    {
        m_log.add(GetViewName().c_str() + std::string(" ") + what + " " + std::to_string(e.touchId));
        lastEvent = e;
    }

    Log& m_log;
};

// The recording of a 2D context: each fill with the 2D state it was drawn with, and the calls that
// order a frame ("fill", "clear", "present", "clip").
struct Fill
{
    unsigned int color;
    int x;
    int y;
    int width;
    int height;
    gr::RenderState2D state;
};

class RecordingContext : public test::FakeContext
{
public:
    RecordingContext(int width, int height, test::ContextRecord* record = nullptr)
        : FakeContext(width, height, ORIENTATION_0, record)
    {
    }

    void fillRect2D(unsigned int color, int x, int y, int width, int height) override
    {
        fills.push_back({color, x, y, width, height, getRenderState2D()});
        calls.push_back("fill");
    }
    void clear(unsigned int, bool, bool, bool) override { calls.push_back("clear"); }
    void present() override { calls.push_back("present"); }
    void setClipRect(const gr::Rect& clip) override
    {
        calls.push_back("clip " + std::to_string(clip.left()) + " " + std::to_string(clip.top()) + " " +
                        std::to_string(clip.right()) + " " + std::to_string(clip.bottom()));
    }

    std::vector<Fill> fills;
    Lines calls;
};

// A scene of a fixed name that logs its hooks ("A activate") and draws its name into the context's log.
class RecordingScene : public UI::Scene
{
public:
    RecordingScene(Log& log, const char* name) : m_log(log), m_name(name) {}
    ~RecordingScene() override { note("destroyed"); }

    void Init(gr::Context* context, zq::AudioSystem* audio) override
    {
        note("init");
        Scene::Init(context, audio);
    }
    void Update(float dt) override
    {
        if (!holdState)
        {
            Scene::Update(dt);
        }
        ++updates;
    }
    void Draw(gr::Context* context) override
    {
        if (auto* recording = dynamic_cast<RecordingContext*>(context))
        {
            recording->calls.push_back("draw " + m_name);
        }
        Scene::Draw(context);
    }
    void SetPaused(bool paused) override { note(paused ? "paused" : "resumed"); }
    void AboutToActivate() override
    {
        note("about to activate");
        Scene::AboutToActivate();
    }
    void AboutToInactivate() override { note("about to inactivate"); }
    void Activate() override
    {
        note("activate");
        Scene::Activate();
    }
    void Inactivate() override
    {
        note("inactivate");
        Scene::Inactivate();
    }
    void ActivationComplete() override { note("activation complete"); }
    void InactivationComplete() override { note("inactivation complete"); }
    void TouchesStarted(const UI::Event& e) override { note("touch started " + std::to_string(e.touchId)); }
    void TouchesCancel(const UI::Event& e) override { note("touch cancel " + std::to_string(e.touchId)); }
    lang::String GetName() const override { return m_name.c_str(); }

    // The state stays where the hooks left it, as in a scene whose entrance or exit animates.
    bool holdState = false;
    int updates = 0;

private:
    void note(const std::string& what) { m_log.add(m_name + " " + what); }

    Log& m_log;
    std::string m_name;
};

// The native screen the views measure relative values against, with aspect factors that show where
// they apply, read through the game's environment; the previous values come back afterwards. No UI
// singleton outlives a test.
class ScreenFixture : public testing::Test
{
protected:
    static constexpr int Width = 800;
    static constexpr int Height = 600;
    static constexpr float HorizontalFactor = 0.9f;
    static constexpr float VerticalFactor = 1.25f;

    void SetUp() override
    {
        m_saved = {zq::GameParams::NativeScreenWidth, zq::GameParams::NativeScreenHeight};
        m_savedFactors[0] = zq::GameParams::AnchorAspectCorrectionFactor[0];
        m_savedFactors[1] = zq::GameParams::AnchorAspectCorrectionFactor[1];
        zq::GameParams::NativeScreenWidth = Width;
        zq::GameParams::NativeScreenHeight = Height;
        zq::GameParams::AnchorAspectCorrectionFactor[0] = HorizontalFactor;
        zq::GameParams::AnchorAspectCorrectionFactor[1] = VerticalFactor;
    }

    void TearDown() override
    {
        delete UI::SceneManager::Instance();
        delete UI::Animator::Instance();
        zq::GameParams::NativeScreenWidth = m_saved[0];
        zq::GameParams::NativeScreenHeight = m_saved[1];
        zq::GameParams::AnchorAspectCorrectionFactor[0] = m_savedFactors[0];
        zq::GameParams::AnchorAspectCorrectionFactor[1] = m_savedFactors[1];
    }

    Log log;

private:
    UI::GameViewEnvironment m_environment;
    std::vector<int> m_saved;
    float m_savedFactors[2] = {1.0f, 1.0f};
};

// A touch event of the pointer at the screen position, as the application makes them.
inline UI::Event touch(int id, float x, float y)
{
    UI::Event event;
    event.touchId = id;
    event.kind = UI::Event::KindTouch;
    event.position = {x, y};
    event.tapCount = 1;
    return event;
}

inline UI::Event key(int code)
{
    UI::Event event;
    event.kind = UI::Event::KindKey;
    event.keyCode = code;
    return event;
}

// A dictionary read from the body of a property list's top-level dict.
inline std::unique_ptr<Containers::DataDictionary> settings(const std::string& body)
{
    auto dictionary = std::make_unique<Containers::DataDictionary>();
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>" + body + "</dict></plist>";
    EXPECT_TRUE(dictionary->FromString(text.c_str())) << text;
    return dictionary;
}

} // namespace uitest
