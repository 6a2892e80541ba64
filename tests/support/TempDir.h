#pragma once

#include <string>

namespace test
{

// A fresh directory under the system's temporary folder, removed with everything in it at the end.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    // The path of a name inside the directory.
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    // Writes a file (creating its folders) and returns its path.
    std::string write(const std::string& name, const std::string& content) const;
    static std::string read(const std::string& path);

private:
    std::string m_path;
};

} // namespace test
