// The frame in which the level selection loads the read-only thumbnails of a chapter's sixteen levels at
// 175 pixels (the files read through the host, decoded and made textures), against reading and decoding
// the same files with the engine's JPEG reader alone; it should stay within 1.5 times the decoding.
#include "EglSurface.h"
#include "GameApp/GameApp.h"
#include "JniRecords.h"
#include "common/HostRenderer.h"
#include "crypto/KeyStore.h"
#include "framework/AndroidOSInterface.h"
#include "gr/EGL_Context.h"
#include "gr/SurfaceFormat.h"
#include "img/ImageReader.h"
#include "io/AppDataInputStream.h"
#include "io/AppDataOutputStream.h"
#include "io/FileFormat.h"
#include "io/FileInputStream.h"
#include "lang/Ptr.h"
#include "screens/ResourceGroups.h"
#include "screens/levels/LevelSelectionScene.h"
#include "shell/DeviceParams.h"
#include "shell/GameParams.h"
#include "support/Ratio.h"
#include "ui/resources/ResourceProxy.h"
#include "ui/scenes/SceneManager.h"
#include "world/GameState.h"
#include "world/progress/LocationInfoUtils.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// The surface, the context and the native screen size all take these two values, and the asset
// profile's name below spells out the same size, so they have to change together.
const int Width = 1024;
const int Height = 768;

// The game's application made for a tool over the built tree, the menus loaded and the level selection
// holding the first chapter with every level open.
struct Menus
{
    // Reverse destruction makes the surface outlive the context, and the context, the operating
    // system interface and the game state outlive the application that is given pointers to them.
    host::EglSurface surface;
    std::string data;
    std::unique_ptr<tools::HostRenderer> renderer;
    lang::Ptr<gr::Context> context;
    framework::AndroidOSInterface os;
    zq::GameState state;
    std::unique_ptr<GameApp> app;
    UI::LevelSelectionScene* levels = nullptr;

    Menus()
    {
        if (!surface.create(Width, Height))
        {
            std::fprintf(stderr, "no GL context: %s\n", surface.error().c_str());
            std::exit(1);
        }
        // The name is fixed, so a folder left from an earlier run is taken up again;
        // create_directories accepts one that already exists.
        data = (std::filesystem::temp_directory_path() / "lu4m-thumbnails-bench").string();
        std::filesystem::create_directories(data);
        // Unlike a single folder for everything, the built tree and the data folder are separate
        // here, and the streams' root is set to the data folder.
        renderer = std::make_unique<tools::HostRenderer>(LU4M_ASSET_TREE, data);
        s_env = renderer->env();
        s_activityObject = renderer->object();
        io::AppDataInputStream::setRootPath(data.c_str());
        io::AppDataOutputStream::setRootPath(data.c_str());
        std::ifstream in(std::string(LU4M_ASSET_TREE) + "/config/keys.txt");
        std::ostringstream keys;
        keys << in.rdbuf();
        crypto::KeyStore::load(keys.str().c_str());
        zq::DeviceParams::AssetProfile = "1024X768";
        // Has to agree with the folder and the suffix that files() builds, or the two benchmarks
        // would read different pictures.
        zq::DeviceParams::LevelThumbProfile = 175;
        zq::GameParams::NativeScreenWidth = Width;
        zq::GameParams::NativeScreenHeight = Height;
        context = gr::EGL_createContext(Width, Height, gr::Context::ORIENTATION_0);
        // Only the game state is handed over; the other entries keep their defaults.
        GameApp::GameObjects objects;
        objects.state = &state;
        app = std::make_unique<GameApp>(&os, context.ptr(), objects);
        UI::ResourceProxy::Instance()->Initialize(context.ptr(), std::make_unique<UI::ResourceGroups>());
        UI::SceneManager::Instance()->Init(context.ptr());
        // The common resources are loaded before those of the menus, and both before the level
        // selection scene is made.
        UI::ResourceProxy::Instance()->Load(UI::ResourceProxy::LOAD_COMMON);
        UI::ResourceProxy::Instance()->Load(UI::ResourceProxy::LOAD_MENUS);
        levels = new UI::LevelSelectionScene();
        levels->Init(context.ptr(), nullptr);
        UI::SceneManager::Instance()->RegisterScene(*levels);
        // Fills in the level count and names that the loop below and files() go through.
        zq::LocationInfoUtils::Load(state.location, 0);
        for (int i = 0; i < state.location.levelCount; ++i)
        {
            state.locationState.levels[i].status = zq::LocationState::Playable;
        }
        // Comes after the location and the statuses are in place, so that the view is refreshed
        // from the opened levels.
        levels->GetLevelSelectionView().Refresh();
    }

    ~Menus()
    {
        std::error_code ignored;
        std::filesystem::remove_all(data, ignored);
    }

    // The thumbnails' names in the asset tree, which the host serves.
    std::vector<std::string> files() const
    {
        std::vector<std::string> paths;
        for (int i = 0; i < state.location.levelCount; ++i)
        {
            // A level named "a" gives Data/LevelThumbnails_175/a_175.jpg. The path is relative,
            // since the host resolves it against its asset tree.
            paths.push_back(std::string("Data/LevelThumbnails_175/") + state.location.levels[i] + "_175.jpg");
        }
        return paths;
    }
};

// Built on first use and never deleted, so both benchmarks share one set-up and no GL or UI object
// is torn down during static destruction.
Menus& menus()
{
    static Menus* const instance = new Menus();
    return *instance;
}

void BM_LevelSelectionThumbnailFrame(benchmark::State& state)
{
    // The first call builds the menus, and it stands before the loop so that this is not timed.
    UI::LevelSelectionView& view = menus().levels->GetLevelSelectionView();
    for (auto _ : state)
    {
        // Purging the thumbnails and marking them pending is kept off the clock. Without it, only
        // the first iteration would have anything to load, and the later ones would time an idle
        // update.
        state.PauseTiming();
        view.PurgeThumbs();
        view.SetThumbnailsPending();
        state.ResumeTiming();
        view.Update(1.0f / 60.0f);
    }
}

void BM_JpegDecodeAlone(benchmark::State& state)
{
    const std::vector<std::string> paths = menus().files();
    // Kept outside the loop so that its memory is reused: shrinking a vector keeps its capacity,
    // so allocation stops once the largest picture has been held.
    std::vector<unsigned char> pixels;
    for (auto _ : state)
    {
        for (const std::string& path : paths)
        {
            // Opening the file and reading its header are timed too, because the frame this is
            // compared with also has to do both.
            io::FileInputStream in(path.c_str());
            img::ImageReader reader(&in, io::guessFileFormat(path.c_str()));
            const gr::SurfaceFormat format(gr::SurfaceFormat::SURFACE_A8R8G8B8);
            // At four bytes a pixel, a picture of 175 by 175 takes 122,500 bytes, and the one-row
            // size passed to readSurface is 700.
            pixels.resize(
                static_cast<size_t>(format.getMemoryUsage(reader.surfaceWidth(), reader.surfaceHeight())));
            reader.readSurface(pixels.data(), format.getMemoryUsage(reader.surfaceWidth(), 1),
                               reader.surfaceWidth(), reader.surfaceHeight(), format, nullptr,
                               gr::SurfaceFormat());
            // Nothing else uses the pixels, so this keeps the compiler from treating the decoded
            // result as unneeded.
            benchmark::DoNotOptimize(pixels.data());
        }
    }
}

BENCHMARK(BM_LevelSelectionThumbnailFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegDecodeAlone)->Unit(benchmark::kMillisecond);

// The names must match the registered functions. If decoding takes 20 ms, for example, the limit
// for the thumbnail frame is 30 ms.
const bench::Ratio ratios[] = {{"BM_LevelSelectionThumbnailFrame", "BM_JpegDecodeAlone", 1.5}};

} // namespace
