/*
 * Stands in for the game behind framework::configure and framework::init and writes the hooks it
 * receives into the one AppRecord. A test sets the record's switches before initialisation; init()
 * then makes a RecordingApp, whose hooks go through note(), which logs the call and may throw. The
 * touch hooks and activate() hand on to the base class afterwards, so a throwing one does not
 * reach it.
 */
#include "RecordingApp.h"

#include "framework/init.h"
#include "gr/Context.h"
#include "lang/Exception.h"

#include <cstdio>

namespace test
{

namespace
{

std::string touchText(const framework::TouchEvent& touch)
{
    return std::to_string(touch.id) + ", " + std::to_string(touch.x) + ", " + std::to_string(touch.y);
}

// Logs first and throws second, so a failing hook still shows in calls. failingHook is compared
// with the bare name, such as "update".
void note(const std::string& hook, const std::string& arguments = "")
{
    appRecord().calls.push_back(hook + "(" + arguments + ")");
    if (appRecord().failingHook == hook)
    {
        lang::throwError(lang::Exception(lang::Format("{0} failed", hook.c_str())));
    }
}

} // namespace

std::vector<std::string> AppRecord::callsOf(const std::string& hook) const
{
    std::vector<std::string> result;
    for (const std::string& call : calls)
    {
        // The bracket is part of the comparison, so "activate" does not pick up
        // "activateAudio(1)".
        if (call.compare(0, hook.size() + 1, hook + "(") == 0)
        {
            result.push_back(call);
        }
    }
    return result;
}

// Also drops configure, initFails and failingHook, so a test sets them after the reset.
void AppRecord::reset()
{
    *this = AppRecord();
}

AppRecord& appRecord()
{
    static AppRecord record;
    return record;
}

RecordingApp::RecordingApp(framework::OSInterface* os) : framework::App(os) {}

RecordingApp::~RecordingApp()
{
    // Bypasses note(), since a throw from a destructor would end the process.
    appRecord().calls.push_back("~RecordingApp()");
}

void RecordingApp::update(float dt, gr::Context* context, int)
{
    char seconds[32];
    std::snprintf(seconds, sizeof(seconds), "%g", static_cast<double>(dt));
    // Comes first: when update is the failing hook, no frame time is stored and nothing is drawn.
    note("update", seconds);
    appRecord().frameSeconds.push_back(dt);
    appRecord().contextTimes.push_back(context->time());
    const gr::Context::RenderScene scene(context);
    context->clear(FRAME_COLOR, true, true, false);
    context->present();
}

void RecordingApp::keyDown(KeyType key)
{
    note("keyDown", std::to_string(key));
}

void RecordingApp::keyUp(KeyType key)
{
    note("keyUp", std::to_string(key));
}

void RecordingApp::mouseMove(int x, int y)
{
    note("mouseMove", std::to_string(x) + ", " + std::to_string(y));
}

void RecordingApp::touchBegan(const framework::TouchEvent& touch)
{
    note("touchBegan", touchText(touch));
    framework::App::touchBegan(touch);
}

void RecordingApp::touchMoved(const framework::TouchEvent& touch)
{
    note("touchMoved", touchText(touch));
    framework::App::touchMoved(touch);
}

void RecordingApp::touchEnded(const framework::TouchEvent& touch)
{
    note("touchEnded", touchText(touch));
    framework::App::touchEnded(touch);
}

void RecordingApp::touchCancel()
{
    note("touchCancel");
    framework::App::touchCancel();
}

void RecordingApp::activate(bool active)
{
    note("activate", std::to_string(active));
    framework::App::activate(active);
}

void RecordingApp::loadFromUrl(const lang::String& url)
{
    note("loadFromUrl", url.c_str());
}

bool RecordingApp::activateAudio(bool active)
{
    note("activateAudio", std::to_string(active));
    return true;
}

} // namespace test

// ---- The game's hooks, as the tests of the exports have them

void framework::configure(App::Configuration& configuration, OSInterface&)
{
    if (test::appRecord().configure)
    {
        test::appRecord().configure(configuration);
    }
}

framework::App* framework::init(OSInterface* os, gr::Context*)
{
    // Logged even when initialisation is set to fail.
    test::appRecord().calls.push_back("init()");
    return test::appRecord().initFails ? nullptr : new test::RecordingApp(os);
}
