/*
 * Reads and writes a file as one string of raw bytes, turning each failure into a BuildError; a
 * write fills a temporary name first and takes the final name only once it is complete.
 */
#include "asset-build/Files.h"

#include "asset-build/BuildError.h"
#include "common/ToolOptions.h"

#include <filesystem>
#include <fstream>

namespace assetbuild
{

std::string Files::read(const std::string& path)
{
    std::string bytes;
    if (!tools::ToolOptions::readFile(path, bytes))
    {
        throw BuildError("cannot read " + path);
    }
    return bytes;
}

void Files::write(const std::string& path, const std::string& bytes)
{
    const std::filesystem::path target(path);
    std::error_code error;
    // Only a file is replaced: a device or a folder of that name is never moved away.
    if (std::filesystem::exists(target, error) && !std::filesystem::is_regular_file(target, error))
    {
        throw BuildError("cannot write " + path + ": not a regular file");
    }
    if (target.has_parent_path())
    {
        // An error here is not tested, because opening the temporary below then fails too and
        // reports it.
        std::filesystem::create_directories(target.parent_path(), error);
    }
    const std::string temporary = path + ".tmp";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Tested after close, since buffered bytes may be written only then; one test covers a failed
    // open, write or flush.
    if (!out)
    {
        std::filesystem::remove(temporary, error);
        throw BuildError("cannot write " + path);
    }
    std::filesystem::rename(temporary, target, error);
    if (error)
    {
        std::filesystem::remove(temporary, error);
        throw BuildError("cannot write " + path);
    }
}

} // namespace assetbuild
