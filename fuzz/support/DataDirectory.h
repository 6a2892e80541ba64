#pragma once

#include <string>

namespace fuzz
{

// The data directory the targets stage their inputs in: a fresh folder under the system's temporary
// directory, made the root of both app-data streams, with the project's file key loaded. Created on first
// use and removed with everything in it when the process ends normally.
class DataDirectory
{
public:
    static DataDirectory& instance();

    DataDirectory(const DataDirectory&) = delete;
    DataDirectory& operator=(const DataDirectory&) = delete;

    const std::string& root() const { return m_root; }
    // Writes the bytes as the named file, creating its folders.
    void put(const std::string& name, const std::string& bytes) const;
    // The plain bytes enciphered with the file key, as the game's writers store property lists and the
    // progress file.
    void putEnciphered(const std::string& name, const std::string& plain) const;
    void remove(const std::string& name) const;

    // A file of the source tree, by its path below the top folder.
    static std::string sourceFile(const std::string& path);

private:
    DataDirectory();
    ~DataDirectory();

    std::string m_root;
};

} // namespace fuzz
