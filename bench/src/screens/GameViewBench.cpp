// One in-game frame, the scene manager's update and draw of the in-game scene with its widgets over the
// world, beside the level-play controller's frame alone on the same level; both end with glFinish, so
// that their ratio is what the screen adds to a frame of level play.
#include "EglSurface.h"
#include "JniRecords.h"
#include "support/FrameGlCounts.h"
#include "support/Ratio.h"

#include "Ads/VemoAds/VemoAds.h"
#include "GameApp/GameApp.h"
#include "common/HostRenderer.h"
#include "crypto/KeyStore.h"
#include "framework/AndroidOSInterface.h"
#include "gr/Context.h"
#include "gr/EGL_Context.h"
#include "gr/GLFunctions.h"
#include "gr/RenderState2D.h"
#include "io/AppDataInputStream.h"
#include "io/AppDataOutputStream.h"
#include "lang/Ptr.h"
#include "play/GameScreenController.h"
#include "play/render/GraphicsDevice.h"
#include "play/resources/AudioSystem.h"
#include "play/resources/GameResources.h"
#include "screens/ResourceGroups.h"
#include "screens/game/GameScene.h"
#include "shell/DeviceParams.h"
#include "shell/GameParams.h"
#include "ui/resources/ResourceProxy.h"
#include "ui/scenes/Animator.h"
#include "ui/scenes/SceneManager.h"
#include "world/GamePhysicsUtils.h"
#include "world/GameState.h"
#include "world/LevelLayoutUtils.h"
#include "world/LevelRunUtils.h"
#include "world/base/ActionQueue.h"

#include <benchmark/benchmark.h>

#include <functional>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace
{

// Both benchmarks advance the game by this same fixed step, so the amount of play simulated in a
// frame does not depend on how fast the machine runs the loop.
const float FrameTime = 1.0f / 60.0f;

// Reads the bytes unchanged into a string. A file that can't be opened gives an empty string and
// no error, so a caller learns of it only from what the loader makes of the text.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// The heaviest fixture level in the set-up of a downloaded level on the in-game screen, 1024 x 768, with
// the asset tree of the build served by the host.
struct Scene
{
    // Members are destroyed in reverse order, so the surface, declared first, goes last, after the
    // context and the renderer that follow it here.
    host::EglSurface surface;
    std::filesystem::path folder;
    std::unique_ptr<tools::HostRenderer> renderer;
    lang::Ptr<gr::Context> context;
    // The application gets plain pointers to this object and to the context, so both are declared
    // before it and outlive it.
    framework::AndroidOSInterface os;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<zq::GameState> state;
    zq::GameResources resources;
    zq::AudioSystem audio;
    zq::GraphicsDevice device;
    zq::ActionQueue queue;
    VemoAds ads{false};
    std::unique_ptr<GameScreenController> controller;

    Scene()
    {
        if (!surface.create(1024, 768))
        {
            Fail("no GL context", surface.error().c_str());
        }
        // mkdtemp writes the chosen name over the six X characters in place, so the string is
        // afterwards the path of a new folder of this run's own.
        std::string pattern = (std::filesystem::temp_directory_path() / "game-view-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
        {
            Fail("no temporary folder", pattern.c_str());
        }
        folder = pattern;
        std::error_code error;
        // The asset tree is linked, not copied. The level lies beside the link as level.plist, and
        // "level" is the name it is loaded by further down.
        std::filesystem::create_directory_symlink(std::filesystem::path(LU4M_ASSET_TREE) / "Data",
                                                  folder / "Data", error);
        std::filesystem::copy_file(std::string(LU4M_WORLD_FIXTURES_DIR) + "/heavy_pile.plist",
                                   folder / "level.plist", error);
        if (error)
        {
            Fail("cannot set up", folder.c_str());
        }
        renderer = std::make_unique<tools::HostRenderer>(folder.string(), folder.string());
        // These globals are set before the stream roots, the context and the application, so that
        // whatever reaches the host from here on finds the renderer's environment and object.
        s_env = renderer->env();
        s_activityObject = renderer->object();
        io::AppDataInputStream::setRootPath(folder.string().c_str());
        io::AppDataOutputStream::setRootPath(folder.string().c_str());

        const std::string source = LU4M_SOURCE_DIR;
        context = gr::EGL_createContext(1024, 768, gr::Context::ORIENTATION_0);
        zq::deriveScreenParameters(1024, 768, gr::Context::ORIENTATION_0);
        // The profile is picked from the native screen size in GameParams, so the screen
        // parameters have to be derived first.
        zq::selectAssetProfile(zq::GameParams::NativeScreenWidth, zq::GameParams::NativeScreenHeight);
        // The temporary strings live until the whole condition is evaluated, which covers both
        // load calls. If the keys fail, the item templates are not tried, and the one message
        // serves both cases.
        if (!crypto::KeyStore::load(ReadFile(source + "/assets/config/keys.txt").c_str()) ||
            !zq::LevelRunUtils::LoadItemTemplates(
                ReadFile(source + "/assets/Common/Game/GameItems.plist").c_str()))
        {
            Fail("cannot read", "the keys or the item frame list");
        }
        state = std::make_unique<zq::GameState>();
        controller = std::make_unique<GameScreenController>();
        // The application receives raw pointers to this scene's members and owns none of them; the
        // controller exists by now but is initialised only after this.
        app = std::make_unique<GameApp>(
            &os, context.ptr(),
            GameApp::GameObjects{state.get(), &resources, &audio, nullptr, &device, controller.get(), &ads});
        controller->Init(queue, device, audio);
        device.CreateFrameBuffer(zq::GraphicsDevice::FrameBuffer::Window(1024, 768, 1.0f));
        if (!zq::LevelLayoutUtils::LoadLevel(state.get(), "level", -1, false))
        {
            Fail("cannot load", "heavy_pile");
        }
        state->location.index = -2;

        UI::SceneManager* const scenes = UI::SceneManager::Instance();
        scenes->Init(context.ptr());
        UI::ResourceProxy* const proxy = UI::ResourceProxy::Instance();
        proxy->Initialize(context.ptr(), std::make_unique<UI::ResourceGroups>());
        proxy->Load(UI::ResourceProxy::LOAD_COMMON);
        proxy->Load(UI::ResourceProxy::LOAD_GAME);
        // The cast gives null both when the manager returns no scene and when it returns one of
        // another type, so the one check covers both.
        auto* const scene = dynamic_cast<UI::GameScene*>(scenes->GetScene("GameScene"));
        if (scene == nullptr)
        {
            Fail("no scene", "GameScene");
        }
        // The mode is chosen before the scene becomes the root, so that its first frame already
        // runs as a shared level.
        scene->SetGameMode(GameMode::SharedLevel);
        scenes->SetRootScene("GameScene");
        // Runs 240 frames of 1/60 second, four seconds of game time, so that the opening of the
        // screen and level is over before anything is timed. The state check that follows makes
        // sure the level has really arrived in set-up.
        for (int i = 0; i < 240; ++i)
        {
            ScreenFrame();
        }
        if (controller->getScreenState() != zq::GameScreenState::SetUp)
        {
            Fail("the level is not in set-up", "heavy_pile");
        }
    }

    ~Scene()
    {
        // The game resources are unloaded while the proxy still exists, and the proxy is deleted
        // last of the three singletons.
        UI::ResourceProxy::Instance()->Unload(UI::ResourceProxy::LOAD_GAME);
        delete UI::SceneManager::Instance();
        delete UI::Animator::Instance();
        delete UI::ResourceProxy::Instance();
        // Members would otherwise be destroyed only after this body, so the controller is released
        // by hand to be gone before the physics world is destroyed.
        controller.reset();
        zq::GamePhysicsUtils::DestroyWorld(state->world);
        std::error_code ignored;
        // Removing the folder deletes the link to the asset tree, not the tree behind it. Errors
        // are ignored because a destructor should not throw.
        std::filesystem::remove_all(folder, ignored);
    }

    // Ends the process with status 1, so no figures are reported from a scene that was not fully
    // set up. It never returns, which is why the constructor needs no else branches.
    [[noreturn]] static void Fail(const char* what, const char* detail)
    {
        std::fprintf(stderr, "%s: %s\n", what, detail);
        std::exit(1);
    }

    // As the application runs a frame: the scene manager's update and draw inside a render scene.
    void ScreenFrame()
    {
        UI::SceneManager* const scenes = UI::SceneManager::Instance();
        {
            // The inner block ends the render scene before glFinish is called, so its closing work
            // is part of the measured frame. The default render state keeps settings left by the
            // frame before out of this one.
            const gr::Context::RenderScene render(context.ptr());
            context->setRenderState2D(gr::RenderState2D());
            scenes->Update(FrameTime);
            scenes->Draw();
        }
        // GL may only queue commands; waiting for them to complete puts the drawing itself into
        // the time.
        gr::GLFunctions::load().glFinish();
    }

    // Calls the controller directly, without the scene manager, the render scene or the state
    // reset of ScreenFrame, but waits for GL in the same way.
    void ControllerFrame()
    {
        controller->doFrame(FrameTime);
        gr::GLFunctions::load().glFinish();
    }
};

// Built on the first call and then shared. The library may call a benchmark function several times
// to settle its iteration count, and this avoids a new set-up each time. The level therefore
// carries on from one benchmark into the next.
Scene& TheScene()
{
    static Scene scene;
    return scene;
}

// A frame's draw calls beside its texture binds and unbinds, counted on one frame after a first one.
void CountFrame(benchmark::State& bench, const std::function<void()>& frame)
{
    // This frame is left uncounted, so that work done only once after the timed loop does not show
    // up in the counters.
    frame();
    const bench::FrameGlCounts counts = bench::FrameGlCounts::of(frame);
    bench.counters["draws"] = counts.draws;
    bench.counters["binds"] = counts.binds;
    bench.counters["unbinds"] = counts.unbinds;
}

void BM_InGameFrame(benchmark::State& bench)
{
    Scene& scene = TheScene();
    for (auto _ : bench)
    {
        scene.ScreenFrame();
    }
    // Counting comes after the loop, when the timer has stopped, so it adds nothing to the frame
    // time.
    CountFrame(bench, [&scene] { scene.ScreenFrame(); });
}
// The benchmark is registered under its function's name, which the ratio at the end repeats as
// text; a rename has to change both.
BENCHMARK(BM_InGameFrame);

void BM_ControllerFrame(benchmark::State& bench)
{
    Scene& scene = TheScene();
    for (auto _ : bench)
    {
        scene.ControllerFrame();
    }
    // Counted in the same way as the screen's frame, so the difference between the two sets of
    // counters is what the screen's widgets draw and bind.
    CountFrame(bench, [&scene] { scene.ControllerFrame(); });
}
BENCHMARK(BM_ControllerFrame);

// The screen's widgets, its update and the engine's state reset add little to a frame of level play.
const bench::Ratio screenCost("BM_InGameFrame", "BM_ControllerFrame", 1.15);

} // namespace
