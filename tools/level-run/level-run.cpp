// level-run: plays a level file without a screen and prints how it ended.
//
//   level-run [--keys FILE | --key HEX] [--frames FILE] [--seconds S] LEVEL [SOLUTION]
//
// The level is set up as the game sets it up (with the solution's pieces when a solution file is
// given), run in simulation physics for S simulated seconds (default 30) or until its goal is met, and
// summarised as one JSON object on standard output.

#include "crypto/KeyStore.h"
#include "io/AppDataInputStream.h"
#include "lang/Array.h"
#include "lang/String.h"
#include "world/GamePhysicsUtils.h"
#include "world/GameState.h"
#include "world/LevelLayoutUtils.h"
#include "world/LevelRunUtils.h"
#include "world/base/ActionQueue.h"
#include "world/progress/SerializationUtils.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace
{

// A failure with the message the user sees.
class ToolError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

const char* const USAGE =
    "usage: level-run [--keys FILE | --key HEX] [--frames FILE] [--seconds S] LEVEL [SOLUTION]\n"
    "  LEVEL     an enciphered level file\n"
    "  SOLUTION  an enciphered solution file of the level, started with its pieces\n"
    "  --keys    keys file with file_key and upload_key (default: the project's)\n"
    "  --key     the 32-byte file key as 64 hexadecimal digits\n"
    "  --frames  frame list of the world sprite page (default: the project's)\n"
    "  --seconds simulated seconds to run at most, above 0 and up to 3600 (default 30)\n";

// The names the game gives a level and its solution inside a folder of the data directory.
const char* const LevelName = "level";

// The whole file; one larger than maxBytes is refused before it is read.
std::string readAll(const std::string& name, std::uintmax_t maxBytes = UINTMAX_MAX)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(name, error);
    if (!error && size > maxBytes)
    {
        throw ToolError(name + ": " + std::to_string(size) + " bytes, more than the " +
                        std::to_string(maxBytes) + " that a level or solution file may have");
    }
    std::ifstream in(name, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    if (!in || !std::filesystem::is_regular_file(name))
    {
        throw ToolError("cannot read " + name);
    }
    return content.str();
}

void setFileKey(const std::string& keysFile, const std::string& hexKey)
{
    if (!hexKey.empty())
    {
        lang::Array<unsigned char> key;
        if (!crypto::KeyStore::decodeHex(hexKey.c_str(), crypto::KeyStore::FILE_KEY_BYTES, key))
        {
            throw ToolError("--key needs exactly 64 hexadecimal digits");
        }
        crypto::KeyStore::setFileKey(key);
        return;
    }
    if (!crypto::KeyStore::load(readAll(keysFile).c_str()))
    {
        throw ToolError("keys file " + keysFile + " does not hold a valid file_key and upload_key");
    }
}

float parseSeconds(const std::string& text)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != 0 || !std::isfinite(value) || value <= 0.0 || value > 3600.0)
    {
        throw ToolError("--seconds needs a number above 0 and up to 3600, not \"" + text + "\"");
    }
    return static_cast<float>(value);
}

// A folder of its own in which the files carry the names the game's level loader looks for; removed
// with everything in it at the end.
class StagingFolder
{
public:
    StagingFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "level-run-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
        {
            throw ToolError("cannot create a temporary folder");
        }
        path = pattern;
    }
    ~StagingFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    void put(const std::string& name, const std::string& bytes) const
    {
        std::ofstream out(path / name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out)
        {
            throw ToolError("cannot write " + (path / name).string());
        }
    }

    std::filesystem::path path;
};

std::string run(const std::string& framesFile, float seconds, const std::string& level,
                const std::string& solution)
{
    if (!zq::LevelRunUtils::LoadItemTemplates(readAll(framesFile).c_str()))
    {
        throw ToolError(framesFile + ": not a frame list that sizes every item");
    }
    const StagingFolder folder;
    const std::uintmax_t maxBytes = zq::SerializationUtils::MaxLevelFileBytes;
    folder.put(std::string(LevelName) + ".plist", readAll(level, maxBytes));
    if (!solution.empty())
    {
        folder.put(std::string(LevelName) + "_solution.plist", readAll(solution, maxBytes));
    }
    io::AppDataInputStream::setRootPath(folder.path.string().c_str());

    const std::unique_ptr<zq::GameState> state = std::make_unique<zq::GameState>();
    zq::ActionQueue queue;
    const bool loaded = zq::LevelLayoutUtils::LoadLevel(state.get(), LevelName, -1, false);
    std::string summary;
    if (loaded)
    {
        const zq::LevelRunResult result = zq::LevelRunUtils::Run(*state, queue, seconds);
        summary = zq::LevelRunUtils::ToJson(result, state->world);
    }
    zq::GamePhysicsUtils::DestroyWorld(state->world);
    io::AppDataInputStream::setRootPath("");
    if (!loaded)
    {
        throw ToolError(level + (solution.empty() ? "" : " with " + solution) +
                        ": not a level the game loads (wrong key, damaged file, or refused content)");
    }
    return summary;
}

} // namespace

int main(int argc, char** argv)
{
    std::string keysFile = LU4M_KEYS_FILE;
    std::string framesFile = LU4M_FRAMES_FILE;
    std::string hexKey;
    std::string secondsText = "30";
    int next = 1;
    for (; next + 1 < argc && std::strncmp(argv[next], "--", 2) == 0; next += 2)
    {
        const std::string option = argv[next];
        if (option == "--keys")
        {
            keysFile = argv[next + 1];
        }
        else if (option == "--key")
        {
            hexKey = argv[next + 1];
        }
        else if (option == "--frames")
        {
            framesFile = argv[next + 1];
        }
        else if (option == "--seconds")
        {
            secondsText = argv[next + 1];
        }
        else
        {
            std::fputs(USAGE, stderr);
            return 2;
        }
    }
    const int files = argc - next;
    if (files < 1 || files > 2 || std::strncmp(argv[next], "--", 2) == 0)
    {
        std::fputs(USAGE, stderr);
        return 2;
    }
    try
    {
        const float seconds = parseSeconds(secondsText);
        setFileKey(keysFile, hexKey);
        const std::string summary = run(framesFile, seconds, argv[next], files == 2 ? argv[next + 1] : "");
        std::printf("%s\n", summary.c_str());
    }
    catch (const ToolError& error)
    {
        std::fprintf(stderr, "level-run: %s\n", error.what());
        return 1;
    }
    return 0;
}
