/*
 * Collects files in a map from relative path to bytes and brings a folder on disk into line with
 * it. Writing first checks that the folder may be filled, then writes the files that differ, and
 * last removes what the map lacks. The map is not changed by writing, so a tree can be extended
 * and written again.
 */
#include "asset-build/AssetTree.h"

#include "asset-build/BuildError.h"
#include "asset-build/Files.h"
#include "common/ToolOptions.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace assetbuild
{

namespace
{

// Whether the file at path holds exactly these bytes.
bool holds(const std::string& path, const std::string& bytes)
{
    std::error_code error;
    // The size is compared first, so a file of another length is never read. A file that cannot be
    // examined or read counts as different and is written again.
    if (!std::filesystem::is_regular_file(path, error) ||
        std::filesystem::file_size(path, error) != bytes.size())
    {
        return false;
    }
    std::string content;
    return tools::ToolOptions::readFile(path, content) && content == bytes;
}

// Whether root may be filled: a folder that is missing, empty, or an asset tree already.
bool mayFill(const std::string& root)
{
    std::error_code error;
    if (!std::filesystem::exists(root, error))
    {
        return true;
    }
    return std::filesystem::is_directory(root, error) &&
           (std::filesystem::is_empty(root, error) || std::filesystem::is_directory(root + "/Common", error));
}

} // namespace

void AssetTree::add(const std::string& path, std::string bytes)
{
    // The emplace call leaves an existing entry as it was, so the first source's bytes survive a
    // clash.
    if (!m_files.emplace(path, std::move(bytes)).second)
    {
        throw BuildError("two sources make " + path);
    }
}

AssetTree::WriteReport AssetTree::write(const std::string& root) const
{
    if (!mayFill(root))
    {
        throw BuildError(
            root + " is not an asset tree (it holds files but no Common folder); give a new or empty folder");
    }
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
    report.removed = removeStale(root);
    return report;
}

int AssetTree::removeStale(const std::string& root) const
{
    namespace fs = std::filesystem;
    // Paths are gathered first and removed after the walk, since deleting entries under a running
    // directory iterator could upset it. An error during the walk therefore stops everything
    // before the first removal.
    std::vector<fs::path> stale;
    std::vector<fs::path> folders;
    std::error_code error;
    for (fs::recursive_directory_iterator entry(root, error), end; !error && entry != end;
         entry.increment(error))
    {
        // A link is removed itself, never followed.
        if (entry->is_directory() && !entry->is_symlink())
        {
            folders.push_back(entry->path());
        }
        else if (m_files.count(entry->path().lexically_relative(root).generic_string()) == 0)
        {
            stale.push_back(entry->path());
        }
    }
    if (error)
    {
        throw BuildError("cannot read the tree in " + root + ": " + error.message());
    }
    for (const fs::path& path : stale)
    {
        if (!fs::remove(path, error))
        {
            throw BuildError("cannot remove " + path.string() + ": " + error.message());
        }
    }
    // Deepest first, so a folder emptied by its children goes too.
    std::sort(folders.rbegin(), folders.rend());
    // With "a" and "a/b", the reversed order visits "a/b" first, so "a" can already be empty at
    // its turn. A folder that cannot be removed is left without an error.
    for (const fs::path& folder : folders)
    {
        if (fs::is_empty(folder, error))
        {
            fs::remove(folder, error);
        }
    }
    // Removed links count as files here; removed folders are not counted.
    return static_cast<int>(stale.size());
}

} // namespace assetbuild
