// level-probe: measures a level and its solution for its designer, and prints the measurements as one
// JSON object.
//
//   level-probe [--keys FILE | --key HEX] [--frames FILE] [--seconds S] [--trials N] [--seed K]
//               [--distances D,D,...] LEVEL [SOLUTION]
//
// Each piece of the solution is moved by each distance in eight directions, the rest standing where
// the solution has them, and played: a piece's tolerance is the largest distance up to which every move
// the game would take still meets the goal. Then the level's toolbox is dropped at random places of the
// field N times, each piece upright where the game takes it, and the share of drops that meet the goal
// is the level's random-win rate. Files may be enciphered or plain XML.

#include "LevelProbe.h"

#include "common/ToolOptions.h"
#include "world/LevelRunUtils.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using tools::ToolError;

const char* const USAGE =
    "usage: level-probe [--keys FILE | --key HEX] [--frames FILE] [--seconds S] [--trials N] [--seed K]\n"
    "                   [--distances D,D,...] LEVEL [SOLUTION]\n"
    "  LEVEL       a level file, enciphered or plain XML\n"
    "  SOLUTION    its solution file; without one only the random drops are measured\n"
    "  --keys      keys file with file_key, upload_key and analytics_key (default: the project's)\n"
    "  --key       the 32-byte file key as 64 hexadecimal digits\n"
    "  --frames    frame list of the world sprite page (default: the project's)\n"
    "  --seconds   simulated seconds each run may take, above 0 and up to 600 (default 20)\n"
    "  --trials    random drops of the toolbox, 0 to 100000 (default 200)\n"
    "  --seed      seed of the random drops (default 1)\n"
    "  --distances metres each piece is moved by, comma-separated, ascending, each above 0 and up to 1\n"
    "              (default 0.01,0.02,0.03,0.05,0.08); \"none\" measures no moves\n";

int usage()
{
    std::fputs(USAGE, stderr);
    return 2;
}

std::vector<float> parseDistances(const std::string& text)
{
    std::vector<float> distances;
    if (text == "none")
    {
        return distances;
    }
    std::istringstream list(text);
    for (std::string word; std::getline(list, word, ',');)
    {
        const auto distance =
            static_cast<float>(tools::ToolOptions::positiveNumber("--distances", word, 1.0));
        if (!distances.empty() && distance <= distances.back())
        {
            throw ToolError("--distances must ascend, not \"" + text + "\"");
        }
        distances.push_back(distance);
    }
    if (distances.empty())
    {
        throw ToolError("--distances needs at least one distance, or \"none\"");
    }
    return distances;
}

} // namespace

int main(int argc, char** argv)
{
    tools::ToolOptions line(argc, argv);
    tools::FileKeyOption key{LU4M_KEYS_FILE, ""};
    std::string framesFile = LU4M_FRAMES_FILE;
    std::string secondsText = "20";
    std::string trialsText = "200";
    std::string seedText = "1";
    std::string distancesText = "0.01,0.02,0.03,0.05,0.08";
    try
    {
        while (line.atOption())
        {
            if (!(line.takeKey(key) || line.take("--frames", framesFile) ||
                  line.take("--seconds", secondsText) || line.take("--trials", trialsText) ||
                  line.take("--seed", seedText) || line.take("--distances", distancesText)))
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
            static_cast<float>(tools::ToolOptions::positiveNumber("--seconds", secondsText, 600.0));
        const int trials =
            static_cast<int>(tools::ToolOptions::wholeNumber("--trials", trialsText, 0, 100000));
        const auto seed =
            static_cast<uint32_t>(tools::ToolOptions::wholeNumber("--seed", seedText, 0, 4294967295LL));
        const std::vector<float> distances = parseDistances(distancesText);
        tools::ToolOptions::useFileKey(key);
        if (!zq::LevelRunUtils::LoadItemTemplates(tools::ToolOptions::readFile(framesFile).c_str()))
        {
            throw ToolError(framesFile + ": not a frame list that sizes every item");
        }
        std::string error;
        const auto level = std::make_unique<zq::LevelLayout>();
        const auto solution = std::make_unique<zq::LevelLayout>();
        if (!tools::LevelProbe::ReadLayout(files[0], *level, error) ||
            (files.size() == 2 && !tools::LevelProbe::ReadLayout(files[1], *solution, error)))
        {
            throw ToolError(error);
        }
        const tools::LevelProbe probe(*level, *solution, seconds);
        const tools::ProbeRun stored = probe.runSolution();
        const std::vector<tools::ProbePiece> pieces =
            files.size() == 2 ? probe.measureTolerance(distances) : std::vector<tools::ProbePiece>();
        const tools::ProbeDrops drops = probe.dropAtRandom(trials, seed);
        std::printf("%s\n", tools::LevelProbe::toJson(stored, pieces, drops).c_str());
    }
    catch (const ToolError& error)
    {
        std::fprintf(stderr, "level-probe: %s\n", error.what());
        return 1;
    }
    return 0;
}
