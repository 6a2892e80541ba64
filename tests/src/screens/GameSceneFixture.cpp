/*
 * Sets up the complete in-game scene for screen tests and lets them play it. SetUp prepares
 * folders, screen parameters, a graphics context and a local server, lends the game's objects to
 * the app, and loads the resource groups, the last of which makes the scene. A test then loads a
 * level, calls Enter, and moves on by frames, taps and key presses, reading the result from the
 * picture or the host log. Time passes only through Frame, whose clock also stamps the input
 * events. TearDown deletes the singletons and resets the static settings for the next test.
 */
#include "GameSceneFixture.h"

#include "common/PngFile.h"
#include "gr/EGL_Context.h"
#include "gr/RenderState2D.h"
#include "io/AppDataInputStream.h"
#include "io/AppDataOutputStream.h"
#include "screens/ResourceGroups.h"
#include "shell/DeviceParams.h"
#include "shell/GameParams.h"
#include "support/HostLog.h"
#include "support/WebViewNatives.h"
#include "ui/resources/Localization.h"
#include "ui/resources/ResourceProxy.h"
#include "ui/scenes/Animator.h"
#include "ui/scenes/Event.h"
#include "ui/scenes/SceneManager.h"
#include "world/LevelLayoutUtils.h"
#include "world/progress/AppConfig.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/LocationStateUtils.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

namespace screenstest
{

namespace fs = std::filesystem;

namespace
{

// Reading and writing have separate static roots; both must name the same folder, or the game
// would not find what it has saved.
void SetAppDataRoot(const std::string& root)
{
    io::AppDataInputStream::setRootPath(root.c_str());
    io::AppDataOutputStream::setRootPath(root.c_str());
}

} // namespace

GameSceneFixture::GameSceneFixture() : GameSceneFixture(Width, Height) {}

GameSceneFixture::GameSceneFixture(int width, int height)
    : screenWidth(width), screenHeight(height), surface(width, height), play(width, height)
{
}

void GameSceneFixture::SetUp()
{
    ActivityFixture::SetUp();
    // The context created further down needs a working surface. A failed assertion ends SetUp here
    // and the test body is skipped, but TearDown still runs.
    ASSERT_TRUE(surface.ok()) << surface.error();
    test::bindWebViewNatives();
    // The asset tree is linked and not copied, so a write below Data would change the tree itself.
    fs::create_directory_symlink(fs::path(LU4M_ASSET_TREE) / "Data", fs::path(assets.path()) / "Data");
    SetAppDataRoot(data.path());
    // The game's writable folders start out in an empty data directory. State/Profile0 has a
    // parent that does not exist yet, which create_directories makes as well.
    for (const char* const folder : {"Solutions", "Downloaded", "Featured", "Sandbox", "State/Profile0"})
    {
        fs::create_directories(data.path() + "/" + folder);
    }

    context = gr::EGL_createContext(screenWidth, screenHeight, gr::Context::ORIENTATION_0);
    zq::deriveScreenParameters(screenWidth, screenHeight, gr::Context::ORIENTATION_0);
    // Follows deriveScreenParameters because it takes the native screen size from GameParams.
    zq::selectAssetProfile(zq::GameParams::NativeScreenWidth, zq::GameParams::NativeScreenHeight);
    zq::DeviceParams::Platform = "android";
    // Content requests go to the local server, whose answer carries in its title the same Marker
    // that is set as the news marker.
    zq::AppConfig::ContentServer = server.url("").c_str();
    zq::AppConfig::NewsMarker = Marker;
    server.respond(
        {200, "text/html", std::string("<html><head><title>") + Marker + "</title></head></html>"});

    // The level screen draws into the window, slot 0; its pages come with the game's resource group,
    // and until the tree carries them the world is drawn without them, its items sized by the level
    // fixture's frame list.
    play.device.CreateFrameBuffer(zq::GraphicsDevice::FrameBuffer::Window(screenWidth, screenHeight, 1.0f));
    music.enabled = true;
    // The app gets plain pointers; the objects still belong to the fixture and must outlive the
    // app's use of them.
    play.app->lendObjects({play.state.get(), &play.resources, &play.audio, &music, &play.device,
                           play.controller.get(), &play.ads});

    UI::SceneManager* const scenes = UI::SceneManager::Instance();
    scenes->Init(context.ptr());
    UI::ResourceProxy* const proxy = UI::ResourceProxy::Instance();
    proxy->Initialize(context.ptr(), std::make_unique<UI::ResourceGroups>());
    proxy->Load(UI::ResourceProxy::LOAD_COMMON);
    // Has to be set before SetUp runs to have an effect, as the menus are loaded ahead of the
    // game's group.
    if (menusFirst)
    {
        proxy->Load(UI::ResourceProxy::LOAD_MENUS);
    }
    proxy->Load(UI::ResourceProxy::LOAD_GAME);
    // The cast gives null both when no such scene is registered and when it has another type.
    scene = dynamic_cast<UI::GameScene*>(scenes->GetScene("GameScene"));
    ASSERT_NE(scene, nullptr) << "the game's group makes the in-game scene";
    // Gives the stack a root, so that Enter pushes the in-game scene over another one as the game
    // does.
    auto* const below = new BelowScene();
    scenes->RegisterScene(*below);
    below->Init(context.ptr(), &play.audio);
    scenes->SetRootScene("LevelSelectionScene");
    // Lines logged during the set-up are dropped, so Events and WaitForLog count only what a test
    // causes.
    test::clearHostLog();
}

void GameSceneFixture::TearDown()
{
    // The unloading needs the proxy and comes while the scene manager still exists. The graphics
    // context is a member and so outlives the scenes deleted here.
    UI::ResourceProxy::Instance()->Unload(UI::ResourceProxy::LOAD_GAME);
    delete UI::SceneManager::Instance();
    delete UI::Animator::Instance();
    delete UI::ResourceProxy::Instance();
    delete UI::Localization::Instance();
    // These settings are static and would otherwise carry over to the next test.
    zq::AppConfig::ContentServer.clear();
    zq::AppConfig::NewsMarker.clear();
    SetAppDataRoot("");
    ActivityFixture::TearDown();
}

// ---- Levels

void GameSceneFixture::LoadFixture(const std::string& name, int locationIndex, int levelIndex,
                                   bool withSolution)
{
    ASSERT_TRUE(play.LoadFixture(data.path(), name, withSolution)) << name;
    zq::LocationInfo& location = play.state->location;
    location.index = locationIndex;
    std::strcpy(location.levels[levelIndex], "level");
    // The loaded level becomes the last of its location: an index of 2 gives a count of 3. Only
    // this level gets a name here.
    location.levelCount = levelIndex + 1;
    // The level's index is kept in two places, which have to agree; LoadChapterLevel sets both as
    // well.
    play.state->locationState.currentLevel = levelIndex;
    play.state->levelInfo.levelIndex = levelIndex;
}

void GameSceneFixture::LoadChapterLevel(int locationIndex, int levelIndex)
{
    zq::GameState& state = *play.state;
    // The location comes first, since its saved state and the level's path are both worked out
    // from it. The index is checked against the level count before it is used.
    zq::LocationInfoUtils::Load(state.location, locationIndex);
    ASSERT_GT(state.location.levelCount, levelIndex);
    zq::LocationStateUtils::Load(state.locationState, state.location, state.settings.activeProfile);
    ASSERT_TRUE(zq::LevelLayoutUtils::LoadLevel(
        &state, zq::LocationInfoUtils::CreateLevelPathName(state.location, levelIndex), levelIndex, true));
    state.locationState.currentLevel = levelIndex;
    state.levelInfo.levelIndex = levelIndex;
}

void GameSceneFixture::Enter(GameMode::Enum mode)
{
    // The mode is set before the push, so the scene enters with it.
    scene->SetGameMode(mode);
    ASSERT_TRUE(UI::SceneManager::Instance()->PushScene("GameScene"));
    // Waits for the entrance to end, for at most 120 frames. The assertion after the loop tells an
    // active scene from one that ran out of frames.
    for (int i = 0; i < 120 && scene->GetState() != UI::SCENE_ACTIVE; ++i)
    {
        Frame();
    }
    ASSERT_EQ(scene->GetState(), UI::SCENE_ACTIVE) << "the scene's entrance ends";
}

// ---- Frames and input

void GameSceneFixture::Frame(float dt)
{
    clock += dt;
    UI::SceneManager* const scenes = UI::SceneManager::Instance();
    scenes->Update(dt);
    // Drawing has to happen while this object lives, which is until the function returns.
    const gr::Context::RenderScene render(context.ptr());
    // The previous frame may have left another state and clip rectangle behind, so both go back to
    // their defaults before clearing and drawing.
    context->setRenderState2D(gr::RenderState2D());
    context->setClipRect(gr::RenderState2D().clipRect);
    context->clear(0xFF000000u, true, false, false);
    scenes->Draw();
}

void GameSceneFixture::Frames(int count, float dt)
{
    for (int i = 0; i < count; ++i)
    {
        Frame(dt);
    }
}

bool GameSceneFixture::RunUntil(zq::GameScreenState::Enum state, int maxFrames)
{
    // The state is checked before each frame, so one that is already reached costs no frame, and
    // one reached in the last frame still counts.
    for (int i = 0; i < maxFrames && play.controller->getScreenState() != state; ++i)
    {
        Frame();
    }
    return play.controller->getScreenState() == state;
}

void GameSceneFixture::Tap(const UIPoint& point)
{
    UI::Event event;
    event.kind = UI::Event::KindTouch;
    // Each tap gets a new id. Press and release lie one frame apart, and the release is stamped
    // with the clock that this frame has advanced. No frame follows the release, so its effects
    // show only in later frames.
    event.touchId = ++touchId;
    event.position = point;
    event.tapCount = 1;
    event.timeStamp = clock;
    UI::SceneManager* const scenes = UI::SceneManager::Instance();
    scenes->TouchesStarted(event);
    Frame();
    event.timeStamp = clock;
    scenes->TouchesFinished(event);
}

void GameSceneFixture::Press(const std::string& viewName)
{
    Tap(CentreOf(viewName));
    // The button's press and release animations run before its delegate hears of it.
    Frames(30);
}

bool GameSceneFixture::Back()
{
    UI::Event event;
    event.kind = UI::Event::KindKey;
    event.keyCode = 86;
    event.timeStamp = clock;
    // Returns the scene manager's answer and runs no frame, so the caller has to run some to see
    // the effect.
    return UI::SceneManager::Instance()->KeyPressed(event);
}

UI::View& GameSceneFixture::Widget(const std::string& viewName) const
{
    UI::View* const view = scene->FindView(viewName.c_str());
    EXPECT_NE(view, nullptr) << viewName;
    // A wrong name is recorded as a failure, and the scene's own view is returned, so that the
    // reference is valid and the test can go on.
    return view ? *view : *scene->GetView();
}

UIPoint GameSceneFixture::CentreOf(const std::string& viewName) const
{
    const UI::View& view = Widget(viewName);
    // The position is the view's corner: at (100, 40) with a size of 60 x 20 the centre is (130,
    // 50).
    const UIPoint at = view.GetGlobalPosition();
    return {at.x + view.GetSize().width / 2.0f, at.y + view.GetSize().height / 2.0f};
}

test::Picture GameSceneFixture::Screenshot(const std::string& pngName) const
{
    // Reads the current contents of the frame, so a Frame call has to come first. An empty name
    // skips the file; otherwise the pixels are written row by row, four bytes each.
    const test::Picture picture = test::Picture::fromFrame(screenWidth, screenHeight);
    if (!pngName.empty())
    {
        std::vector<unsigned char> rgba;
        for (int y = 0; y < screenHeight; ++y)
        {
            for (int x = 0; x < screenWidth; ++x)
            {
                const test::Picture::Rgba pixel = picture.at(x, y);
                rgba.insert(rgba.end(), pixel.begin(), pixel.end());
            }
        }
        tools::PngFile::write(pngName, screenWidth, screenHeight, rgba.data());
    }
    return picture;
}

std::vector<std::string> GameSceneFixture::Events(const std::string& name)
{
    // The closing space keeps an event from matching a longer name that begins the same way. What
    // follows the prefix is returned as the event's text.
    const std::string prefix = "FlurryAgent.onEvent " + name + " ";
    std::vector<std::string> events;
    for (const std::string& line : test::hostLog(prefix))
    {
        events.push_back(line.substr(prefix.size()));
    }
    return events;
}

bool GameSceneFixture::WaitForLog(const std::string& prefix, int count)
{
    // Looks up to 500 times, 10 milliseconds apart, so about five seconds. It runs no frames and
    // thus suits only lines written by other threads. The count covers all matching lines since
    // the log was last cleared.
    for (int i = 0; i < 500; ++i)
    {
        if (static_cast<int>(test::hostLog(prefix).size()) >= count)
        {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace screenstest
