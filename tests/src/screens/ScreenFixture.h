#pragma once

#include "GameApp/GameApp.h"
#include "framework/AndroidOSInterface.h"
#include "lang/Ptr.h"
#include "play/GameScreenController.h"
#include "play/render/GraphicsDevice.h"
#include "play/resources/AudioSystem.h"
#include "play/resources/BackgroundMusic.h"
#include "play/resources/GameResources.h"
#include "src/play/render/GameGl.h"
#include "ui/resources/ResourceProxy.h"
#include "world/GameState.h"
#include "world/base/ActionQueue.h"

#include <memory>
#include <string>
#include <vector>

namespace gr
{
class Context;
}

namespace UI
{
class ResourceGroups;
}

namespace screentest
{

// Every create and release of the resource proxy, as "CreateSpriteSheet MENU_BG.dat".
class ProxyRecorder : public UI::ResourceProxy::Observer
{
public:
    void ResourceCalled(const char* primitive, const lang::String& file) override;
    // What was recorded since the last take, of the primitives whose names start with the prefix.
    std::vector<std::string> take(const std::string& prefix = "");

private:
    std::vector<std::string> m_calls;
};

// The screens as the application runs them: the real JVM and host serving the built asset tree, a
// GLES 1.1 context at 1024 x 768, the application
// object lent the game's state, level-play assets, sound system, music, device and controller, the resource
// proxy with a recorder of its primitives, and the scene manager. The data directory is the host's,
// with the folders the application makes.
class ScreenFixture : public test::PageFiles
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The analytics events sent since the last call, as the host logged them.
    std::vector<std::string> events();
    // Runs frames of the scene manager.
    void frames(int count, float dt = 1.0f / 60.0f);
    // The names of the scene stack, root first.
    std::vector<std::string> stack() const;
    // Whether the proxy's registry holds the sheet of that file.
    bool sheetLoaded(const char* file) const;

    framework::AndroidOSInterface os;
    lang::Ptr<gr::Context> context;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<zq::GameState> state;
    zq::GameResources resources;
    zq::AudioSystem audio;
    zq::BackgroundMusic music;
    zq::GraphicsDevice device;
    zq::ActionQueue queue;
    std::unique_ptr<GameScreenController> controller;
    UI::ResourceProxy* proxy = nullptr;
    // The proxy's source, which the proxy owns.
    UI::ResourceGroups* groups = nullptr;
    ProxyRecorder recorder;
};

} // namespace screentest
