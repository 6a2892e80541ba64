#pragma once

#include <string>

namespace assetbuild
{

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TemporaryFolder
{
public:
    // The folder's name starts with prefix.
    explicit TemporaryFolder(const std::string& prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return m_path; }
    // The path of a name inside the folder.
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

} // namespace assetbuild
