// level-run: plays a level file without a screen and prints how it ended.
//
//   level-run [--keys FILE | --key HEX] [--frames FILE] [--seconds S] [--timeout T] LEVEL [SOLUTION]
//
// The level is set up as the game sets it up (with the solution's pieces when a solution file is
// given), run in simulation physics for S simulated seconds (default 30) or until its goal is met, and
// summarised as one JSON object on standard output, with the goal stars collected. A run that takes
// more than T seconds of wall-clock time (default 60) is given up.

#include "common/ToolOptions.h"
#include "lang/Array.h"
#include "lang/String.h"
#include "world/GamePhysicsUtils.h"
#include "world/GameState.h"
#include "world/LevelFileUtils.h"
#include "world/LevelRunUtils.h"
#include "world/base/ActionQueue.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{

using tools::ToolError;

const char* const USAGE =
    "usage: level-run [--keys FILE | --key HEX] [--frames FILE] [--seconds S] [--timeout T] LEVEL "
    "[SOLUTION]\n"
    "  LEVEL     an enciphered level file\n"
    "  SOLUTION  an enciphered solution file of the level, started with its pieces\n"
    "  --keys    keys file with file_key, upload_key and analytics_key (default: the project's)\n"
    "  --key     the 32-byte file key as 64 hexadecimal digits\n"
    "  --frames  frame list of the world sprite page (default: the project's)\n"
    "  --seconds simulated seconds to run at most, above 0 and up to 3600 (default 30)\n"
    "  --timeout wall-clock seconds the run may take, above 0 and up to 86400 (default 60)\n";

int usage()
{
    std::fputs(USAGE, stderr);
    return 2;
}

// Ends the process with a message once the run has taken longer than the limit: a level whose bodies
// got poses that are not numbers can keep one physics step from ever returning.
class Watchdog
{
public:
    explicit Watchdog(double seconds) : limit(seconds), thread([this] { watch(); }) {}
    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        finished.notify_one();
        thread.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    void watch()
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (finished.wait_for(lock, limit, [this] { return done; }))
        {
            return;
        }
        std::fprintf(stderr, "level-run: gave up after %g s of wall-clock time (--timeout sets the limit)\n",
                     limit.count());
        std::_Exit(1);
    }

    const std::chrono::duration<double> limit;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread thread;
};

std::string run(const std::string& framesFile, float seconds, double timeout, const std::string& level,
                const std::string& solution)
{
    if (!zq::LevelRunUtils::LoadItemTemplates(tools::ToolOptions::readFile(framesFile).c_str()))
    {
        throw ToolError(framesFile + ": not a frame list that sizes every item");
    }
    const Watchdog watchdog(timeout);
    const std::unique_ptr<zq::GameState> state = std::make_unique<zq::GameState>();
    zq::ActionQueue queue;
    std::string error;
    const bool loaded = zq::LevelFileUtils::LoadLevelFiles(*state, level, solution, error);
    std::string summary;
    if (loaded)
    {
        const zq::LevelRunResult result = zq::LevelRunUtils::Run(*state, queue, seconds);
        summary = zq::LevelRunUtils::ToJson(result, state->world);
    }
    zq::GamePhysicsUtils::DestroyWorld(state->world);
    if (!loaded)
    {
        throw ToolError(error);
    }
    return summary;
}

} // namespace

int main(int argc, char** argv)
{
    tools::ToolOptions line(argc, argv);
    tools::FileKeyOption key{LU4M_KEYS_FILE, ""};
    std::string framesFile = LU4M_FRAMES_FILE;
    std::string secondsText = "30";
    std::string timeoutText = "60";
    try
    {
        while (line.atOption())
        {
            if (!(line.takeKey(key) || line.take("--frames", framesFile) ||
                  line.take("--seconds", secondsText) || line.take("--timeout", timeoutText)))
            {
                throw tools::ToolOptions::unknown(line.next());
            }
        }
    }
    catch (const ToolError&)
    {
        return usage();
    }
    const std::vector<std::string> files = line.rest();
    if (files.empty() || files.size() > 2)
    {
        return usage();
    }
    try
    {
        const auto seconds =
            static_cast<float>(tools::ToolOptions::positiveNumber("--seconds", secondsText, 3600.0));
        const double timeout = tools::ToolOptions::positiveNumber("--timeout", timeoutText, 86400.0);
        tools::ToolOptions::useFileKey(key);
        const std::string summary =
            run(framesFile, seconds, timeout, files[0], files.size() == 2 ? files[1] : "");
        std::printf("%s\n", summary.c_str());
    }
    catch (const ToolError& error)
    {
        std::fprintf(stderr, "level-run: %s\n", error.what());
        return 1;
    }
    return 0;
}
