/*
 * Times whole level runs, from a freshly loaded world to the end of the simulated span. A
 * temporary data directory is set up once per benchmark and becomes the process-wide root from
 * which each iteration loads its level again. Loading and teardown happen with the timer paused,
 * so only the run itself is measured. Setup or load failures end the benchmark with an error
 * instead of a figure.
 */
#include "crypto/KeyStore.h"
#include "io/AppDataInputStream.h"
#include "world/GamePhysicsUtils.h"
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

// Simulated seconds of one run; the levels are played without their solutions, so no goal ends a run
// early.
const float RunSeconds = 5.0f;

// A file that cannot be opened gives an empty string and no error, so failure shows only in what
// the loaders return.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// A data directory holding the fixture level under the name the level loader looks for.
class LevelFolder
{
public:
    explicit LevelFolder(const std::string& fixture)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "level-bench-XXXXXX").string();
        ok = mkdtemp(pattern.data()) != nullptr;
        // Taken after mkdtemp, which writes the real directory name over the X's in place.
        path = pattern;
        const std::string source = std::string(LU4M_SOURCE_DIR);
        ok = ok && crypto::KeyStore::load(ReadFile(source + "/assets/config/keys.txt").c_str()) &&
             zq::LevelRunUtils::LoadItemTemplates(
                 ReadFile(source + "/assets/Common/Game/GameItems.plist").c_str());
        // With an error code a missing fixture clears ok instead of throwing.
        std::error_code copyError;
        std::filesystem::copy_file(std::string(LU4M_WORLD_FIXTURES_DIR) + "/" + fixture + ".plist",
                                   path / "level.plist", copyError);
        ok = ok && !copyError;
        io::AppDataInputStream::setRootPath(path.string().c_str());
    }
    ~LevelFolder()
    {
        io::AppDataInputStream::setRootPath("");
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

    bool ok;
    std::filesystem::path path;
};

// Simulated seconds per second of wall-clock time, loading excluded.
void RunLevel(benchmark::State& run, const char* fixture)
{
    // Must outlive the loop: its destructor resets the root and deletes the directory.
    const LevelFolder folder(fixture);
    if (!folder.ok)
    {
        run.SkipWithError("fixture level, keys or frame list missing");
        return;
    }
    double simulated = 0.0;
    int objects = 0;
    for (auto _ : run)
    {
        run.PauseTiming();
        // A run advances its world, so every iteration needs a new one.
        const std::unique_ptr<zq::GameState> state = std::make_unique<zq::GameState>();
        zq::ActionQueue queue;
        if (!zq::LevelLayoutUtils::LoadLevel(state.get(), "level", -1, false))
        {
            run.SkipWithError("the fixture level does not load");
            return;
        }
        objects = state->world.physicsObjects.count;
        run.ResumeTiming();
        simulated += zq::LevelRunUtils::Run(*state, queue, RunSeconds).simulated;
        run.PauseTiming();
        zq::GamePhysicsUtils::DestroyWorld(state->world);
        // The loop stops the timer itself when it ends, so it must be running again here.
        run.ResumeTiming();
    }
    // The sum over all iterations is divided by the measured time: 10 runs of 5 simulated seconds
    // in 0.5 s give 100.
    run.counters["simulatedPerSecond"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    run.counters["physicsObjects"] = objects;
}

void HeaviestLevel(benchmark::State& run)
{
    RunLevel(run, "heavy_pile");
}

void TypicalLevel(benchmark::State& run)
{
    RunLevel(run, "goal_contained");
}

BENCHMARK(HeaviestLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(TypicalLevel)->Unit(benchmark::kMillisecond);

} // namespace
