#pragma once

#include "GameApp/GameApp.h"
#include "framework/AndroidOSInterface.h"
#include "gr/EGL_Context.h"
#include "lang/Ptr.h"
#include "play/resources/AudioSystem.h"
#include "play/resources/BackgroundMusic.h"
#include "ui/resources/Localization.h"
#include "ui/resources/ResourceProxy.h"
#include "ui/scenes/Animator.h"
#include "ui/scenes/SceneManager.h"
#include "ui/widgets/Button.h"
#include "world/GameState.h"

#include <memory>

namespace test
{

// What the screens' fixtures hold: the game's application over the fixture's rendering context, with a
// game state and sound objects of the test's own.
class ScreenApp
{
protected:
    // The application and a fresh game state; the context is made first.
    void StartApp()
    {
        state = std::make_unique<zq::GameState>();
        GameApp::GameObjects objects;
        objects.state = state.get();
        objects.audio = &audio;
        objects.music = &music;
        app = std::make_unique<GameApp>(&os, context.ptr(), objects);
    }

    // The UI's singletons that the application's screens made, then the application, its state and
    // the context.
    void StopApp()
    {
        UI::Button::StopReservingTouchEventsForButton();
        delete UI::SceneManager::Instance();
        delete UI::Animator::Instance();
        delete UI::ResourceProxy::Instance();
        delete UI::Localization::Instance();
        app.reset();
        state.reset();
        context = nullptr;
    }

    lang::Ptr<gr::Context> context;
    framework::AndroidOSInterface os;
    std::unique_ptr<zq::GameState> state;
    std::unique_ptr<GameApp> app;
    zq::AudioSystem audio;
    zq::BackgroundMusic music;
};

} // namespace test
