/*
 * Writes the bytes to a neighbouring temporary file and renames it over the target once they are
 * flushed.
 */
#include "common/ReplacingWrite.h"

#include <fstream>
#include <stdexcept>

namespace tools
{

void WriteReplacing(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing here brings out write errors still hidden by buffering.
        if (!out.flush())
            throw std::runtime_error("cannot write " + path.string());
    }
    std::filesystem::rename(temporary, path);
}

} // namespace tools
