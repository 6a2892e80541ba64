#pragma once

#include "src/play/LevelPlay.h"

#include "gr/Context.h"
#include "lang/Ptr.h"
#include "play/resources/BackgroundMusic.h"
#include "screens/game/GameScene.h"
#include "support/ActivityFixture.h"
#include "support/GlesContext.h"
#include "support/LoopbackHttpServer.h"
#include "support/Picture.h"
#include "ui/scenes/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace screenstest
{

// The screen the in-game scene returns to, below it on the stack.
class BelowScene : public UI::Scene
{
public:
    lang::String GetName() const override { return "LevelSelectionScene"; }
};

// The in-game scene on the stack of the scene manager over a real GLES 1.1 context of 1024 x 768 (or another
// screen size, with its asset profile), inside
// a host call of the real JVM: the asset tree that the build makes, loaded through the common and the
// game's resource groups, which make the scene over the controller of a played level; the host's web
// view bound to the library, and a loopback server as the content server. Levels are fixture levels or
// chapter levels, copied into the data folder.
class GameSceneFixture : public test::ActivityFixture
{
protected:
    static constexpr int Width = 1024;
    static constexpr int Height = 768;
    static constexpr const char* Marker = "lu4m-news-page-001";

    GameSceneFixture();
    GameSceneFixture(int width, int height);

    void SetUp() override;
    void TearDown() override;

    // A world fixture level as a level of the first chapter (index levelIndex of location locationIndex),
    // or as a downloaded level when locationIndex is negative.
    void LoadFixture(const std::string& name, int locationIndex = 0, int levelIndex = 0,
                     bool withSolution = true);
    // A level of a built-in chapter, as its level selection starts it.
    void LoadChapterLevel(int locationIndex, int levelIndex);
    // The scene pushed over the screen below it in the mode, then frames until its entrance has ended.
    void Enter(GameMode::Enum mode);
    // One frame of the scene manager: update, then draw inside a render scene.
    void Frame(float dt = 1.0f / 60.0f);
    void Frames(int count, float dt = 1.0f / 60.0f);
    // Frames until the level screen is in the state; false after maxFrames.
    bool RunUntil(zq::GameScreenState::Enum state, int maxFrames = 600);
    // A tap (down, then up a frame later) at a screen point, through the scene manager.
    void Tap(const UIPoint& point);
    // A tap on a named widget's centre, then frames until its press has been handled.
    void Press(const std::string& viewName);
    // The back key through the scene manager; whether a view took it.
    bool Back();
    UI::View& Widget(const std::string& viewName) const;
    // The widget's centre on the screen.
    UIPoint CentreOf(const std::string& viewName) const;
    test::Picture Screenshot(const std::string& pngName = "") const;
    // The host's log lines of the analytics event, without the prefix.
    static std::vector<std::string> Events(const std::string& name);
    // Waits (bounded) until the host log holds a line starting with the prefix.
    static bool WaitForLog(const std::string& prefix, int count = 1);

    UI::GameView& View() { return scene->GetGameView(); }

    const int screenWidth;
    const int screenHeight;
    test::GlesContext surface;
    lang::Ptr<gr::Context> context;
    zq::LevelPlay play;
    zq::BackgroundMusic music;
    test::LoopbackHttpServer server;
    UI::GameScene* scene = nullptr;
    // The menus' group loaded before the game's, as the game loads them: level tiles in the game's screens
    // read their layout from the level selection's settings.
    bool menusFirst = false;
    double clock = 0.0;
    int touchId = 0;

private:
    lang::Array<unsigned char> m_previousKey;
};

} // namespace screenstest
