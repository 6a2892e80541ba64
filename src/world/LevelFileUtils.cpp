#include "world/LevelFileUtils.h"

#include "io/AppDataInputStream.h"
#include "world/LevelLayoutUtils.h"
#include "world/levels/LevelLayout.h"
#include "world/progress/SerializationUtils.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

namespace zq
{

namespace
{

// The names the game gives a level and its solution inside a folder of the data directory.
const char* const StagedLevelName = "level";

// The whole file into bytes; false, with the reason, when it cannot be read or is larger than a level
// file may be (checked before reading).
bool ReadLevelFile(const std::string& name, std::string& bytes, std::string& error)
{
    const std::uintmax_t maxBytes = SerializationUtils::MaxLevelFileBytes;
    std::error_code failed;
    const std::uintmax_t size = std::filesystem::file_size(name, failed);
    if (!failed && size > maxBytes)
    {
        error = name + ": " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) +
                " that a level or solution file may have";
        return false;
    }
    std::ifstream in(name, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    if (!in || !std::filesystem::is_regular_file(name))
    {
        error = "cannot read " + name;
        return false;
    }
    bytes = content.str();
    return true;
}

// A folder of its own for the staged files, removed with everything in it at the end; the app-data
// root points into it while it lives and is given back afterwards.
class StagingFolder
{
public:
    StagingFolder() : previousRoot(io::AppDataInputStream::rootPath())
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "level-files-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
        {
            path = pattern;
        }
    }
    ~StagingFolder()
    {
        io::AppDataInputStream::setRootPath(previousRoot);
        if (!path.empty())
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    }
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    bool Put(const std::string& name, const std::string& bytes, std::string& error) const
    {
        std::ofstream out(path / name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out)
        {
            error = "cannot write " + (path / name).string();
            return false;
        }
        return true;
    }

    std::filesystem::path path;

private:
    const lang::String previousRoot;
};

} // namespace

bool LevelFileUtils::LoadLevelFiles(GameState& state, const std::string& level, const std::string& solution,
                                    std::string& error)
{
    std::string levelBytes;
    std::string solutionBytes;
    if (!ReadLevelFile(level, levelBytes, error) ||
        (!solution.empty() && !ReadLevelFile(solution, solutionBytes, error)))
    {
        return false;
    }
    const StagingFolder folder;
    if (folder.path.empty())
    {
        error = "cannot create a temporary folder";
        return false;
    }
    const std::string name = StagedLevelName;
    if (!folder.Put(name + ".plist", levelBytes, error) ||
        (!solution.empty() && !folder.Put(name + "_solution.plist", solutionBytes, error)))
    {
        return false;
    }
    io::AppDataInputStream::setRootPath(folder.path.string().c_str());
    const char* const refused = ": not a level the game loads (wrong key, damaged file, or refused content)";
    if (!LevelLayoutUtils::LoadLevel(&state, name.c_str(), -1, false))
    {
        error = level + refused;
        return false;
    }
    // The game plays a level whose solution it cannot read without it; asked for, the solution must load.
    const std::unique_ptr<LevelLayout> check = std::make_unique<LevelLayout>();
    if (!solution.empty() &&
        !LevelLayoutUtils::LoadPlist((name + "_solution.plist").c_str(), *check, -1, false))
    {
        error = solution + ": not a solution the game loads (wrong key, damaged file, or refused content)";
        return false;
    }
    return true;
}

} // namespace zq
