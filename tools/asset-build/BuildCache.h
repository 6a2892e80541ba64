#pragma once

#include <string>
#include <vector>

namespace assetbuild
{

// Keeps what the build made (pictures, thumbnails, clips) between builds, each under a key digesting all
// it was made from; an entry whose bytes fail their length and CRC-32 check counts as missing.
class BuildCache
{
public:
    // An empty folder keeps nothing: every look-up misses and nothing is kept.
    explicit BuildCache(std::string folder);

    // The key of what is made from these inputs, in this order; each input may hold any byte, and no two
    // different lists give the same key.
    static std::string keyOf(const std::vector<std::string>& inputs);

    bool keeps() const { return !m_folder.empty(); }
    // The cache of the kind of entries kept in the named folder beneath this one.
    BuildCache within(const std::string& name) const;

    // The bytes kept under key, when an intact entry holds them.
    bool find(const std::string& key, std::string& bytes) const;
    // Keeps bytes under key, replacing the entry whole so that no reader sees half of it.
    void keep(const std::string& key, const std::string& bytes) const;

private:
    std::string m_folder;
};

} // namespace assetbuild
