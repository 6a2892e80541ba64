// Plays a level through the level-play controller as the in-game screen will, in an in-process host
// without a display, driven by a host script, and prints one JSON line per delegate call and per dump:
//   level-play [--assets DIR] [--data-dir DIR] [--keys FILE | --key HEX] [--width W --height H]
//              [--mode NAME] [--chapter L:I] [--frames N] [--script FILE] [--screenshot FRAME:PATH]...
//              [--thumbnail PATH] [--wav FILE] LEVEL [SOLUTION]
#include "InProcessHost.h"
#include "LevelPlayApp.h"
#include "common/ToolOptions.h"
#include "framework/init.h"
#include "world/levels/LocationInfo.h"
#include "world/progress/LocationInfoUtils.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

const char* const Usage =
    "usage: level-play [options] LEVEL [SOLUTION]\n"
    "  LEVEL                     an enciphered level file\n"
    "  SOLUTION                  its enciphered solution file, whose pieces the level starts with\n"
    "  --keys FILE               keys file with the file key (default: the asset tree's config/keys.txt)\n"
    "  --key HEX                 the 32-byte file key as 64 hexadecimal digits\n"
    "  --mode NAME               Chapter, SandboxEdit, SharedLevel (default), SolutionReplay, SandboxTest\n"
    "                            or SandboxPuzzle\n"
    "  --chapter L:I             in Chapter mode the level counts as level I of chapter L (default 0:0)\n"
    "  --thumbnail PATH          writes the level as it starts as the screen size's own-level thumbnail,\n"
    "                            a JPEG\n"
    "  script commands besides the host's: <frame> button CODE, <frame> dump, <frame> share public|private\n";

struct ModeName
{
    const char* name;
    GameMode::Enum mode;
};

const ModeName ModeNames[] = {
    {"Chapter", GameMode::Chapter},         {"SandboxEdit", GameMode::SandboxEdit},
    {"SharedLevel", GameMode::SharedLevel}, {"SolutionReplay", GameMode::SolutionReplay},
    {"SandboxTest", GameMode::SandboxTest}, {"SandboxPuzzle", GameMode::SandboxPuzzle}};

bool parseMode(const std::string& name, GameMode::Enum& mode)
{
    for (const ModeName& entry : ModeNames)
    {
        if (name == entry.name)
        {
            mode = entry.mode;
            return true;
        }
    }
    return false;
}

bool parseIndex(const std::string& text, int most, int& value)
{
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != 0 || number < 0 || number > most)
    {
        return false;
    }
    value = static_cast<int>(number);
    return true;
}

// "L:I" with a chapter and a level of its list.
bool parseChapter(const std::string& text, levelplay::LevelPlaySettings& settings)
{
    const size_t colon = text.find(':');
    return colon != std::string::npos &&
           parseIndex(text.substr(0, colon), zq::LocationInfoUtils::ChapterCount - 1, settings.location) &&
           parseIndex(text.substr(colon + 1), zq::LocationInfo::MaxLevels - 1, settings.levelIndex);
}

int fail(const std::string& message)
{
    std::fprintf(stderr, "level-play: %s\n", message.c_str());
    return 1;
}

levelplay::LevelPlayApp& app()
{
    return *static_cast<levelplay::LevelPlayApp*>(framework::App::get());
}

} // namespace

// The game's start-up hooks, made the level-play tool's in this binary.
namespace framework
{

void configure(App::Configuration&, OSInterface&) {}

App* init(OSInterface* os, gr::Context* context)
{
    return levelplay::LevelPlayApp::Create(os, context);
}

} // namespace framework

int main(int argc, char** argv)
{
    tools::InProcessHost::Options options;
    options.assets = LU4M_ASSETS_DIR;
    levelplay::LevelPlaySettings settings;
    std::vector<std::string> files;
    try
    {
        tools::ToolOptions line(argc, argv);
        while (line.more())
        {
            std::string value;
            if (!line.atOption())
            {
                files.push_back(line.next());
            }
            else if (line.take("--help"))
            {
                std::printf("%s%s", Usage, tools::InProcessHost::OptionsUsage());
                return 0;
            }
            else if (line.take("--mode", value))
            {
                if (!parseMode(value, settings.mode))
                {
                    return fail(
                        "--mode takes Chapter, SandboxEdit, SharedLevel, SolutionReplay, SandboxTest or "
                        "SandboxPuzzle, not '" +
                        value + "'");
                }
            }
            else if (line.take("--chapter", value))
            {
                if (!parseChapter(value, settings))
                {
                    return fail("--chapter takes L:I with a chapter from 0 to " +
                                std::to_string(zq::LocationInfoUtils::ChapterCount - 1) +
                                " and a level from 0 to " + std::to_string(zq::LocationInfo::MaxLevels - 1) +
                                ", not '" + value + "'");
                }
            }
            else if (!(line.takeKey(settings.key) || line.take("--thumbnail", settings.thumbnail) ||
                       tools::InProcessHost::ParseOption(line, options)))
            {
                return fail(tools::ToolOptions::unknown(line.next(), "see --help").what());
            }
        }
    }
    catch (const tools::ToolError& error)
    {
        return fail(error.what());
    }
    if (files.empty() || files.size() > 2)
    {
        return fail("expected LEVEL [SOLUTION] (see --help)");
    }
    if (!settings.key.hexKey.empty() && !settings.key.keysFile.empty())
    {
        return fail("--keys and --key exclude each other");
    }
    if (settings.key.hexKey.empty() && settings.key.keysFile.empty())
    {
        // The keys file beside the asset tree's data, as the application reads it.
        settings.key.keysFile = options.assets + "/config/keys.txt";
    }
    settings.level = files[0];
    settings.solution = files.size() == 2 ? files[1] : "";
    settings.sound = !options.wav.empty();
    settings.writer = [](const std::string& line)
    {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };
    levelplay::LevelPlayApp::Configure(settings);

    // The host's parser has checked the commands: "button CODE" with a whole number, "dump", or "share"
    // with "public" or "private".
    options.toolCommand = [](const std::string& command)
    {
        if (command == "dump")
        {
            app().QueueDump();
        }
        else if (command.rfind("button ", 0) == 0)
        {
            app().QueueButtonRelease(std::atoi(command.c_str() + 7));
        }
        else if (command.rfind("share ", 0) == 0)
        {
            app().QueueShare(command == "share public");
        }
    };
    int lastFrame = 0;
    try
    {
        // The tool never asks to quit: a run the library ends is a failed frame.
        const tools::InProcessHost::Ending ending =
            tools::InProcessHost(options).Run([&lastFrame](int frame) { lastFrame = frame; });
        if (ending.byLibrary)
        {
            return fail("frame " + std::to_string(lastFrame) + " failed" +
                        (ending.failure.empty() ? "" : ": " + ending.failure));
        }
    }
    catch (const std::exception& error)
    {
        const lang::String& reason = levelplay::LevelPlayApp::CreationError();
        return fail(reason.length() > 0 ? reason.c_str() : error.what());
    }
    return 0;
}
