/*
 * Builds the whole application around each screen test and takes it down again, and gives the
 * tests ways to look at the result. Set-up goes from files and screen parameters to the rendering
 * context, the device, the game objects, the application and last the UI singletons. The recorder
 * and the host's log both gather text lines that the tests read and empty, so each reading covers
 * only what happened since the one before.
 */
#include "ScreenFixture.h"

#include "game/Resources.h"
#include "gr/EGL_Context.h"
#include "io/AppDataInputStream.h"
#include "io/AppDataOutputStream.h"
#include "screens/ResourceGroups.h"
#include "shell/DeviceParams.h"
#include "shell/GameParams.h"
#include "support/HostLog.h"
#include "ui/resources/Localization.h"
#include "ui/scenes/Animator.h"
#include "ui/scenes/Scene.h"
#include "ui/scenes/SceneManager.h"
#include "world/GamePhysicsUtils.h"

#include <filesystem>

namespace screentest
{

namespace fs = std::filesystem;

void ProxyRecorder::ResourceCalled(const char* primitive, const lang::String& file)
{
    m_calls.push_back(std::string(primitive) + " " + file.c_str());
}

std::vector<std::string> ProxyRecorder::take(const std::string& prefix)
{
    std::vector<std::string> taken;
    for (const std::string& call : m_calls)
    {
        // An empty prefix matches every call.
        if (call.compare(0, prefix.size(), prefix) == 0)
        {
            taken.push_back(call);
        }
    }
    // Calls that did not match the prefix are dropped too, so a test wanting two kinds has to take
    // them together.
    m_calls.clear();
    return taken;
}

namespace
{

// Every file of the built tree linked into the test's asset folder, which the test never writes into.
void linkAssetTree(const fs::path& built, const fs::path& assets)
{
    // The walk reaches a folder before its contents, so the folder is there when its files are
    // linked. Folders are real and only files are links.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(built))
    {
        const fs::path relative = fs::relative(entry.path(), built);
        if (entry.is_directory())
        {
            fs::create_directories(assets / relative);
        }
        else
        {
            fs::create_symlink(entry.path(), assets / relative);
        }
    }
}

// Reading and writing share one root, so that a file the game saves is found when it is loaded
// again.
void setAppDataRoot(const std::string& root)
{
    io::AppDataInputStream::setRootPath(root.c_str());
    io::AppDataOutputStream::setRootPath(root.c_str());
}

} // namespace

void ScreenFixture::SetUp()
{
    PageFiles::SetUp();
    linkAssetTree(LU4M_ASSET_TREE, assets.path());
    zq::deriveScreenParameters(1024, 768, 0);
    // The native size passed here is read after the line above has derived it.
    zq::selectAssetProfile(zq::GameParams::NativeScreenWidth, zq::GameParams::NativeScreenHeight);
    setAppDataRoot(data.path());
    // The folders the application makes as it starts.
    for (const char* folder : {"Sandbox", "Downloaded", "Featured", "Solutions", "State/Profile0"})
    {
        fs::create_directories(fs::path(data.path()) / folder);
    }

    context = gr::EGL_createContext(1024, 768, gr::Context::ORIENTATION_0);
    zq::GraphicsDevice::FrameBuffer window;
    window.inUse = true;
    window.width = 1024;
    window.height = 768;
    ASSERT_EQ(device.CreateFrameBuffer(window), 0);
    state = std::make_unique<zq::GameState>();
    controller = std::make_unique<GameScreenController>();
    controller->Init(queue, device, audio);
    // The game plays music as soon as a sound system is there; settings may turn it off.
    music.enabled = true;
    app = std::make_unique<GameApp>(
        &os, context.ptr(),
        GameApp::GameObjects{state.get(), &resources, &audio, &music, &device, controller.get(), nullptr});

    proxy = UI::ResourceProxy::Instance();
    auto source = std::make_unique<UI::ResourceGroups>();
    // The plain pointer is taken before the proxy receives ownership, and is valid only until the
    // proxy is deleted.
    groups = source.get();
    proxy->Initialize(context.ptr(), std::move(source));
    // Set after Initialize, so the recorder hears nothing of the proxy's own start.
    proxy->SetObserver(&recorder);
    UI::SceneManager::Instance()->Init(context.ptr());
    // Events logged while starting up are cleared, so events() begins with the test's own.
    test::clearHostLog();
}

void ScreenFixture::TearDown()
{
    delete UI::SceneManager::Instance();
    delete UI::Animator::Instance();
    proxy->Unload(UI::ResourceProxy::LOAD_GAME);
    delete UI::ResourceProxy::Instance();
    delete UI::Localization::Instance();
    // The world is reached through the state, so it goes before the state is reset.
    zq::GamePhysicsUtils::DestroyWorld(state->world);
    controller.reset();
    app.reset();
    state.reset();
    context = nullptr;
    setAppDataRoot("");
    PageFiles::TearDown();
}

std::vector<std::string> ScreenFixture::events()
{
    std::vector<std::string> events;
    const std::string prefix = "FlurryAgent.onEvent ";
    for (const std::string& line : test::hostLog())
    {
        // The prefix ends in a space, so "FlurryAgent.onEvent X" yields "X". Other lines are
        // skipped, and lost when the log is cleared below.
        if (line.compare(0, prefix.size(), prefix) == 0)
        {
            events.push_back(line.substr(prefix.size()));
        }
    }
    test::clearHostLog();
    return events;
}

void ScreenFixture::frames(int count, float dt)
{
    for (int i = 0; i < count; ++i)
    {
        UI::SceneManager::Instance()->Update(dt);
    }
}

std::vector<std::string> ScreenFixture::stack() const
{
    std::vector<std::string> names;
    for (const UI::Scene* const scene : UI::SceneManager::Instance()->GetSceneStack())
    {
        names.push_back(scene->GetName().c_str());
    }
    return names;
}

bool ScreenFixture::sheetLoaded(const char* file) const
{
    const std::string name(file);
    // The registry is asked without the extension: "MENU_BG.dat" becomes "MENU_BG". A name without
    // a dot is used whole.
    return proxy->GetResources()->getSpriteSheet(name.substr(0, name.rfind('.')).c_str()) != nullptr;
}

} // namespace screentest
