/*
 * Collects built files in memory by path and writes them below a root folder, leaving alone those
 * whose bytes are already on disk. A path can be added only once. Files under the root that the
 * tree does not name are not removed.
 */
#include "assetbuild/AssetTree.h"

#include "assetbuild/BuildError.h"
#include "assetbuild/Files.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace assetbuild
{

namespace
{

// Whether the file at path holds exactly these bytes.
bool holds(const std::string& path, const std::string& bytes)
{
    std::error_code error;
    // The error_code overloads do not throw, so a missing file just counts as different. Comparing
    // sizes first spares reading a file that cannot match.
    if (!std::filesystem::is_regular_file(path, error) ||
        std::filesystem::file_size(path, error) != bytes.size())
    {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return in && content.str() == bytes;
}

} // namespace

void AssetTree::add(const std::string& path, std::string bytes)
{
    if (!m_files.emplace(path, std::move(bytes)).second)
    {
        throw BuildError("two sources make " + path);
    }
}

AssetTree::WriteReport AssetTree::write(const std::string& root) const
{
    WriteReport report;
    for (const auto& [path, bytes] : m_files)
    {
        const std::string target = root + "/" + path;
        if (holds(target, bytes))
        {
            ++report.unchanged;
            continue;
        }
        Files::write(target, bytes);
        ++report.written;
    }
    return report;
}

} // namespace assetbuild
