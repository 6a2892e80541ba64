/*
 * Times a frame of a heavy level in four ways: the controller's whole frame and the bare world
 * update, each in the running simulation and in the set-up. Each benchmark builds its own
 * PlayedLevel, which loads the fixture, lends its objects to an app and steps the controller until
 * the set-up is reached; a level that is not ok is skipped. The simulation benchmarks then call
 * StartAgain, and repeat it with the timer stopped as the pile's run ends. WorldUpdateSimulation
 * leaves the controller out of the timed part and steps the same state itself, with WorldActions
 * carrying out the queued actions.
 */
#include "Ads/VemoAds/VemoAds.h"
#include "GameApp/GameApp.h"
#include "crypto/KeyStore.h"
#include "framework/AndroidOSInterface.h"
#include "io/AppDataInputStream.h"
#include "play/GameScreenController.h"
#include "play/render/GraphicsDevice.h"
#include "play/resources/AudioSystem.h"
#include "play/resources/EffectSoundPlayer.h"
#include "play/resources/GameResources.h"
#include "shell/GameParams.h"
#include "world/GamePhysicsUtils.h"
#include "world/GameScreen.h"
#include "world/GameState.h"
#include "world/LevelLayoutUtils.h"
#include "world/LevelRunUtils.h"
#include "world/base/ActionQueue.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace
{

// The game time of one controller frame in seconds; RunUntil steps with it too.
const float Frame = 1.0f / 60.0f;
// Both loops start the pile again after two seconds, so that they time the same part of its fall.
const int FramesPerRun = 120;

// A file that cannot be opened gives an empty string and no error of its own.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// The heaviest fixture level, with its solution, played by the controller on a phone screen as the
// level screen plays it.
class PlayedLevel
{
public:
    PlayedLevel() : app(&os, nullptr, {}), ads(false)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "controller-bench-XXXXXX").string();
        // mkdtemp writes the final name over the X characters in place, so the folder can be taken
        // from the pattern only after this call.
        ok = mkdtemp(pattern.data()) != nullptr;
        folder = pattern;
        const std::string source = LU4M_SOURCE_DIR;
        const std::string fixtures = LU4M_WORLD_FIXTURES_DIR;
        zq::deriveScreenParameters(1024, 768, 0);
        ok = ok && crypto::KeyStore::load(ReadFile(source + "/assets/config/keys.txt").c_str()) &&
             zq::LevelRunUtils::LoadItemTemplates(
                 ReadFile(source + "/assets/Common/Game/GameItems.plist").c_str());
        std::error_code error;
        std::filesystem::copy_file(fixtures + "/heavy_pile.plist", folder / "level.plist", error);
        std::filesystem::copy_file(fixtures + "/heavy_pile_solution.plist", folder / "level_solution.plist",
                                   error);
        // The level is loaded by its bare name, so the root has to point at the temporary folder
        // before LoadLevel runs.
        io::AppDataInputStream::setRootPath(folder.string().c_str());
        state = std::make_unique<zq::GameState>();
        ok = ok && !error && zq::LevelLayoutUtils::LoadLevel(state.get(), "level", -1, false);
        // The app receives plain pointers to objects that this class goes on owning.
        app.lendObjects({state.get(), &resources, &audio, nullptr, &device, nullptr, &ads});
        controller = std::make_unique<GameScreenController>();
        controller->Init(queue, device, audio);
        controller->setRenderWorld(true);
        controller->setMode(GameMode::SharedLevel);
        controller->playNewLevel();
        // The controller needs frames to get from the call above to the set-up, so these are
        // stepped here, outside any timed loop.
        ok = ok && RunUntil(zq::GameScreenState::SetUp);
    }

    // The controller goes first, while the state, queue, device and audio it worked with still
    // exist. The world is destroyed next, before the state that holds it is freed with the other
    // members.
    ~PlayedLevel()
    {
        controller.reset();
        zq::GamePhysicsUtils::DestroyWorld(state->world);
        io::AppDataInputStream::setRootPath("");
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Steps at most 1000 frames, about 16.7 s of game time, so a state that is never reached gives
    // false instead of an endless loop. If the state is already there, no frame is run.
    bool RunUntil(zq::GameScreenState::Enum screenState)
    {
        for (int i = 0; i < 1000 && controller->getScreenState() != screenState; ++i)
        {
            controller->doFrame(Frame);
        }
        return controller->getScreenState() == screenState;
    }

    // From the set-up into the running simulation, or back and in again.
    bool StartAgain()
    {
        // A running simulation is first toggled back, and the set-up must be reached before the
        // second toggle can start it afresh. A paused controller needs only the second toggle.
        if (!controller->isPaused())
        {
            controller->toggleSimulation();
            if (!RunUntil(zq::GameScreenState::SetUp))
            {
                return false;
            }
        }
        controller->toggleSimulation();
        return RunUntil(zq::GameScreenState::Simulation);
    }

    bool ok;
    std::filesystem::path folder;
    // Declared before the app, whose constructor takes its address.
    framework::AndroidOSInterface os;
    GameApp app;
    std::unique_ptr<zq::GameState> state;
    zq::GameResources resources;
    zq::AudioSystem audio;
    zq::GraphicsDevice device;
    zq::ActionQueue queue;
    VemoAds ads;
    std::unique_ptr<GameScreenController> controller;
};

// The world's own actions, as a run without a screen carries them out.
class WorldActions : public ActionProcessor
{
public:
    explicit WorldActions(PlayedLevel& level) : level(level), sounds(level.audio) {}

    void processActions(zq::ActionQueue& queue) override
    {
        // The count is read again on each pass because the processing gets the queue as well; an
        // action added to it meanwhile is carried out in the same call.
        for (int i = 0; i < queue.count; ++i)
        {
            zq::GameScreen::ProcessSimulationAction(queue.actions[i], *level.state, sounds, queue);
        }
        // Emptied only after the loop, or the next call would carry out the same actions again.
        queue.count = 0;
    }

private:
    PlayedLevel& level;
    zq::EffectSoundPlayer sounds;
};

void ControllerFrameInSimulation(benchmark::State& run)
{
    PlayedLevel level;
    if (!level.ok || !level.StartAgain())
    {
        run.SkipWithError("the fixture level does not play");
        return;
    }
    int frames = 0;
    for (auto _ : run)
    {
        // The count goes up before the test, so the restart comes ahead of frame 120: the first
        // stretch has 119 timed frames and later ones 120, or two seconds.
        if (++frames % FramesPerRun == 0)
        {
            run.PauseTiming();
            level.StartAgain();
            run.ResumeTiming();
        }
        level.controller->doFrame(Frame);
    }
    run.counters["physicsObjects"] = level.state->world.physicsObjects.count;
}

void WorldUpdateSimulation(benchmark::State& run)
{
    PlayedLevel level;
    if (!level.ok || !level.StartAgain())
    {
        run.SkipWithError("the fixture level does not play");
        return;
    }
    WorldActions actions(level);
    const std::unique_ptr<zq::WorldState> render = std::make_unique<zq::WorldState>();
    const std::unique_ptr<zq::WorldState> previous = std::make_unique<zq::WorldState>();
    *previous = level.state->world;
    float remainder = 0.0f;
    int frames = 0;
    for (auto _ : run)
    {
        if (++frames % FramesPerRun == 0)
        {
            run.PauseTiming();
            level.StartAgain();
            *previous = level.state->world;
            // Time left over from the run before must not flow into the new one, just as the
            // previous world is replaced by the restarted one.
            remainder = 0.0f;
            run.ResumeTiming();
        }
        // Each call gets 0.8 of a frame, about 0.0133 s, plus what the last call returned, so time
        // that was not used up is carried forward.
        remainder = zq::GameScreen::UpdateSimulation(Frame * 0.8f + remainder, *level.state, *render,
                                                     *previous, level.queue, &actions);
    }
}

void ControllerFrameInSetUp(benchmark::State& run)
{
    // No StartAgain here: the constructor already leaves the controller in the set-up.
    PlayedLevel level;
    if (!level.ok)
    {
        run.SkipWithError("the fixture level does not play");
        return;
    }
    for (auto _ : run)
    {
        level.controller->doFrame(Frame);
    }
    run.counters["physicsObjects"] = level.state->world.physicsObjects.count;
}

// Steps only the paused world, on the same state that ControllerFrameInSetUp runs through the
// controller, so that the two can be set side by side.
void WorldUpdatePaused(benchmark::State& run)
{
    PlayedLevel level;
    if (!level.ok)
    {
        run.SkipWithError("the fixture level does not play");
        return;
    }
    for (auto _ : run)
    {
        zq::GameScreen::UpdatePaused(Frame, *level.state);
    }
}

BENCHMARK(ControllerFrameInSimulation)->Unit(benchmark::kMicrosecond);
BENCHMARK(WorldUpdateSimulation)->Unit(benchmark::kMicrosecond);
BENCHMARK(ControllerFrameInSetUp)->Unit(benchmark::kMicrosecond);
BENCHMARK(WorldUpdatePaused)->Unit(benchmark::kMicrosecond);

} // namespace
