// Drives the game through its screens at each screen size and writes one contact sheet per size:
//   screen-atlas --out DIR [--assets DIR] [--size WxH]... [--columns N] [--cell W] [--trace]
// Each size gets DIR/WxH/NN-label.png for every screen of the road and DIR/atlas-WxH.png with all of them.
#include "ContactSheet.h"
#include "InProcessHost.h"
#include "ScreenRoad.h"
#include "common/ToolOptions.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

// The defaults quoted in this text are set separately: the sizes in DefaultSizes, the counts in
// main's locals. A change to one has to be made in the other too.
const char* const Usage =
    "usage: screen-atlas --out DIR [options]\n"
    "  --out DIR        where the pictures (DIR/WxH/NN-label.png) and the sheets (DIR/atlas-WxH.png) go\n"
    "  --assets DIR     the asset tree (default: the build's)\n"
    "  --seed DIR       the levels the stand-in level server features (default: the build's fourth chapter)\n"
    "  --size WxH       a screen size; repeat for several (default: 480x320 800x480 960x640 1024x768\n"
    "                   1136x640 1280x720 1920x1080 2048x1536)\n"
    "  --columns N      pictures per row of a sheet (default 4)\n"
    "  --cell W         width of a picture on a sheet (default 480)\n"
    "  --trace          prints each screen's view tree as the road reaches it\n"
    "  --timeout S      seconds a step may wait for its screen (default 60)\n";

struct Size
{
    int width;
    int height;
};

// Used only when no --size is given; a single --size replaces the whole list rather than adding to
// it.
const Size DefaultSizes[] = {{480, 320},  {800, 480},  {960, 640},   {1024, 768},
                             {1136, 640}, {1280, 720}, {1920, 1080}, {2048, 1536}};

// Fills size only on success; a refused text leaves it as it was.
bool parseSize(const std::string& text, Size& size)
{
    int width = 0, height = 0;
    char x = 0;
    char rest = 0;
    // The fourth conversion is there to catch trailing text: "800x480" converts exactly three
    // items, "800x480p" four and "800x" two, so only the first passes. Both sides must lie from 16
    // to 4096, ends included.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3 || x != 'x' || width < 16 ||
        height < 16 || width > 4096 || height > 4096)
    {
        return false;
    }
    size = {width, height};
    return true;
}

// Reads a whole decimal number from 1 to most, or throws a ToolError that names the option.
int count(const char* option, const std::string& value, int most)
{
    char* end = nullptr;
    const long number = std::strtol(value.c_str(), &end, 10);
    // A leftover character, as in "12a", stops end short of the terminator. A number too large for
    // long is clamped by strtol and so still fails the upper bound, which also makes the cast to
    // int below lossless.
    if (value.empty() || *end != '\0' || number <= 0 || number > most)
    {
        throw tools::ToolError(std::string(option) + " takes a number from 1 to " + std::to_string(most) +
                               ", not '" + value + "'");
    }
    return static_cast<int>(number);
}

// Returns the exit status, so that main can print the reason and leave in one statement.
int fail(const std::string& message)
{
    std::fprintf(stderr, "screen-atlas: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    tools::ToolOptions line(argc, argv);
    tools::InProcessHost::Options options;
    options.assets = LU4M_ASSETS_DIR;
    std::string out;
    std::vector<Size> sizes;
    int columns = 4, cell = 480;
    std::string seed = LU4M_SEED_LEVELS;
    bool trace = false;
    int timeout = 60;
    try
    {
        while (line.more())
        {
            // Holds the text of options that need parsing. --out, --assets and --seed are stored
            // by take itself, which is why their branch has an empty body.
            std::string value;
            // Help ends the run as soon as it is reached, so it works without --out.
            if (line.take("--help"))
            {
                std::fputs(Usage, stdout);
                return 0;
            }
            else if (line.take("--out", out) || line.take("--assets", options.assets) ||
                     line.take("--seed", seed))
            {
            }
            else if (line.take("--size", value))
            {
                Size size{};
                if (!parseSize(value, size))
                {
                    throw tools::ToolError("--size takes WIDTHxHEIGHT, not '" + value + "'");
                }
                // Sizes run in the order given, and repeats are kept.
                sizes.push_back(size);
            }
            else if (line.take("--columns", value))
            {
                columns = count("--columns", value, 16);
            }
            else if (line.take("--cell", value))
            {
                cell = count("--cell", value, 2048);
            }
            else if (line.take("--timeout", value))
            {
                timeout = count("--timeout", value, 3600);
            }
            else if (line.take("--trace"))
            {
                trace = true;
            }
            else
            {
                throw tools::ToolOptions::unknown(line.next(), "see --help");
            }
        }
        // Checked after the loop, so --out may stand anywhere on the line.
        if (out.empty())
        {
            throw tools::ToolError("--out is needed (see --help)");
        }
    }
    catch (const tools::ToolError& error)
    {
        return fail(error.what());
    }
    if (sizes.empty())
    {
        sizes.assign(std::begin(DefaultSizes), std::end(DefaultSizes));
    }
    // Each size is finished, sheet included, before the next starts; a failure ends the program
    // but leaves the earlier sheets in place.
    for (const Size& size : sizes)
    {
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        const std::string folder = out + "/" + name;
        std::error_code ignored;
        // Pictures of an earlier run would otherwise stay among the new ones. The error code form
        // keeps a failed removal from throwing.
        std::filesystem::remove_all(folder, ignored);
        // Makes DIR as well when it is absent, and the sheet is later written there.
        std::filesystem::create_directories(folder);
        std::vector<std::string> pictures;
        try
        {
            for (const atlas::Road& road : atlas::Roads())
            {
                // Numbering goes on from road to road: after a road of 12 pictures the next driver
                // gets 12 as its first number, so file names within the folder do not collide.
                atlas::RoadDriver driver(road, folder, static_cast<int>(pictures.size()), seed, trace,
                                         std::chrono::seconds(timeout));
                if (!driver.Run(options, size.width, size.height))
                {
                    return fail(name + ": " + driver.Waiting());
                }
                // Appended in road order, which is the order handed to the sheet.
                pictures.insert(pictures.end(), driver.Pictures().begin(), driver.Pictures().end());
            }
        }
        catch (const std::exception& error)
        {
            return fail(name + ": " + error.what());
        }
        std::string error;
        const std::string sheet = out + "/atlas-" + name + ".png";
        if (!atlas::ContactSheet::Write(pictures, sheet, cell, columns, error))
        {
            return fail(error);
        }
        std::printf("%s: %zu screens, %s\n", name.c_str(), pictures.size(), sheet.c_str());
        // Shows the line as each size finishes, even when the output is a pipe and would be
        // buffered.
        std::fflush(stdout);
    }
    return 0;
}
