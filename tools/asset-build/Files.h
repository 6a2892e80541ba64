#pragma once

#include <string>

namespace assetbuild
{

// Whole files in and out; every failure is a BuildError naming the file.
class Files
{
public:
    static std::string read(const std::string& path);
    // Replaces the file through a temporary beside it, creating the folders it needs, so a reader never
    // sees half a file.
    static void write(const std::string& path, const std::string& bytes);
};

} // namespace assetbuild
