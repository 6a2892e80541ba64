#pragma once

#include <map>
#include <string>

namespace assetbuild
{

// The files of the game's asset tree, made in memory by the build and then written out: paths are
// relative to the tree's root ("Common/localization_android", "1024X768/FONT_3.dat").
class AssetTree
{
public:
    // What writing changed.
    struct WriteReport
    {
        int written = 0;
        int unchanged = 0;
        int removed = 0;
    };

    // A second file under the same path is a BuildError.
    void add(const std::string& path, std::string bytes);
    // Puts bytes under path, in place of what the tree held there.
    void replace(const std::string& path, std::string bytes) { m_files[path] = std::move(bytes); }
    const std::map<std::string, std::string>& files() const { return m_files; }
    // Writes into root every file whose bytes differ from what is there, so a build with nothing changed
    // writes nothing, and removes what the tree no longer holds (files of renamed or removed sources, and
    // the folders they leave empty). A root that holds files but no "Common" folder is not taken for an
    // asset tree and is refused with a BuildError, so nothing else is ever cleared away.
    WriteReport write(const std::string& root) const;

private:
    // Removes what root holds beyond the tree's files; the count of files removed.
    int removeStale(const std::string& root) const;

    std::map<std::string, std::string> m_files;
};

} // namespace assetbuild
