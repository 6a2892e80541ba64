// The game's start-up from the application's construction to the main menu, headless on the built asset
// tree, a frame of 1/60 s at a time: the longest frame of the splash set-up, the splash's waits and the
// splash's leaving (every one should stay under 50 ms so that the splash animates), the game set-up
// frame, which may take longer, and the time to the main menu.
#include "EglSurface.h"
#include "JniRecords.h"
#include "common/HostRenderer.h"
#include "framework/AndroidOSInterface.h"
#include "framework/init.h"
#include "GameApp/GameApp.h"
#include "audio/AudioOutputImpl.h"
#include "gr/EGL_Context.h"
#include "io/AppDataInputStream.h"
#include "io/AppDataOutputStream.h"
#include "lang/Ptr.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace
{

const int Width = 1024;
const int Height = 768;

// The host serving the asset tree over a data folder emptied before each start, and the GL context.
struct Host
{
    host::EglSurface surface;
    std::string data;
    std::unique_ptr<tools::HostRenderer> renderer;
    lang::Ptr<gr::Context> context;
    framework::AndroidOSInterface os;

    Host()
    {
        if (!surface.create(Width, Height))
        {
            std::fprintf(stderr, "no GL context: %s\n", surface.error().c_str());
            std::exit(1);
        }
        data = (std::filesystem::temp_directory_path() / "lu4m-start-up-bench").string();
        renderer = std::make_unique<tools::HostRenderer>(LU4M_ASSET_TREE, data);
        s_env = renderer->env();
        s_activityObject = renderer->object();
        // The host's audio thread mixes through the library's native method, which the VM finds in an
        // executable only when it is registered.
        jclass audio = s_env->FindClass("com/kelto/lu4m/AudioOutput");
        const JNINativeMethod mix[] = {{const_cast<char*>("nativeMixData"), const_cast<char*>("(J[BI)V"),
                                        reinterpret_cast<void*>(&Java_com_kelto_lu4m_AudioOutput_nativeMixData)}};
        if (audio == nullptr || s_env->RegisterNatives(audio, mix, 1) != JNI_OK)
        {
            std::fprintf(stderr, "cannot register the audio peer's native method\n");
            std::exit(1);
        }
        s_env->DeleteLocalRef(audio);
        io::AppDataInputStream::setRootPath(data.c_str());
        io::AppDataOutputStream::setRootPath(data.c_str());
        context = gr::EGL_createContext(Width, Height, gr::Context::ORIENTATION_0);
    }

    ~Host()
    {
        std::error_code ignored;
        std::filesystem::remove_all(data, ignored);
    }
};

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_StartUpToMainMenu(benchmark::State& state)
{
    static Host host;
    double splashFrame = 0.0;
    double gameSetUp = 0.0;
    double toMenu = 0.0;
    for (auto _ : state)
    {
        std::error_code ignored;
        std::filesystem::remove_all(host.data, ignored);
        std::filesystem::create_directories(host.data);
        const auto begin = std::chrono::steady_clock::now();
        std::unique_ptr<GameApp> app(static_cast<GameApp*>(framework::init(&host.os, host.context.ptr())));
        bool setUpSeen = false;
        while (app->getStartUpState() != GameApp::Running)
        {
            const int before = app->getStartUpState();
            const auto start = std::chrono::steady_clock::now();
            app->update(1.0f / 60.0f, host.context.ptr(), 0);
            const double took = millisecondsSince(start);
            if (before == GameApp::GameSetUp && !setUpSeen)
            {
                gameSetUp = std::max(gameSetUp, took);
                setUpSeen = true;
            }
            else if (before != GameApp::Created && before != GameApp::GameSetUp)
            {
                splashFrame = std::max(splashFrame, took);
            }
        }
        toMenu = std::max(toMenu, millisecondsSince(begin));
        app.reset();
    }
    state.counters["splash_frame_ms"] = splashFrame;
    state.counters["game_set_up_ms"] = gameSetUp;
    state.counters["to_menu_ms"] = toMenu;
}

BENCHMARK(BM_StartUpToMainMenu)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
