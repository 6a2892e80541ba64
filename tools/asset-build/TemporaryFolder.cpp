/*
 * Owns a uniquely named folder for the object's lifetime: the constructor makes it and the
 * destructor deletes it.
 */
#include "asset-build/TemporaryFolder.h"

#include "asset-build/BuildError.h"

#include <cstdlib>
#include <filesystem>

namespace assetbuild
{

TemporaryFolder::TemporaryFolder(const std::string& prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the six X in place, so pattern must be writable and afterwards holds the
    // real path.
    if (mkdtemp(pattern.data()) == nullptr)
    {
        throw BuildError("cannot create a temporary folder from " + pattern);
    }
    m_path = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace assetbuild
