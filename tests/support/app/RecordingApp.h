#pragma once

#include "framework/App.h"

#include <functional>
#include <string>
#include <vector>

namespace test
{

// What the game's hooks saw and how they behave, for the tests that bind the entry layer's exports:
// those link this in place of the game. It outlives every application, so it can be read after one
// is gone; reset() starts a test afresh.
struct AppRecord
{
    // Every hook call in order, as "keyDown(86)", "touchBegan(0, 10, -2)", "update(0.016)",
    // "~RecordingApp()"; framework::init adds "init()".
    std::vector<std::string> calls;
    // dt of every frame, and the context's clock during it.
    std::vector<float> frameSeconds;
    std::vector<float> contextTimes;

    // How the next initialisation goes: the configuration hook's change, and a null application.
    std::function<void(framework::App::Configuration&)> configure;
    bool initFails = false;
    // The hook named so throws lang::Exception "<hook> failed" after recording its call.
    std::string failingHook;

    // The calls of one hook.
    std::vector<std::string> callsOf(const std::string& hook) const;
    void reset();
};

AppRecord& appRecord();

// An application that records every hook it receives, keeps the base's behaviour and clears each
// frame to its colour through the rendering context.
class RecordingApp : public framework::App
{
public:
    static const unsigned int FRAME_COLOR = 0xFF306090;

    explicit RecordingApp(framework::OSInterface* os);
    ~RecordingApp() override;

    void update(float dt, gr::Context* context, int flags) override;
    void keyDown(KeyType key) override;
    void keyUp(KeyType key) override;
    void mouseMove(int x, int y) override;
    void touchBegan(const framework::TouchEvent& touch) override;
    void touchMoved(const framework::TouchEvent& touch) override;
    void touchEnded(const framework::TouchEvent& touch) override;
    void touchCancel() override;
    void activate(bool active) override;
    void loadFromUrl(const lang::String& url) override;
    bool activateAudio(bool active) override;
};

} // namespace test
