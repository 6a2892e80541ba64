#pragma once

#include "io/InputStream.h"

#include <cstdio>

namespace io
{

// Reads a file of the writable app-data directory that the host names at initialisation.
class AppDataInputStream : public InputStream
{
public:
    // Opens name inside the root. Throws io::IOException "Failed to open {0}" when the file cannot be
    // opened or is not a regular file (a directory, a pipe, a device), and "Path outside the data
    // directory: {0}" for a name that would leave the root.
    explicit AppDataInputStream(const lang::String& name);
    AppDataInputStream(const AppDataInputStream&) = delete;
    AppDataInputStream& operator=(const AppDataInputStream&) = delete;
    ~AppDataInputStream() override;

    // Short only at the end of the file; throws "Failed to read {1} bytes from {0}" on a read error.
    int read(void* data, int size) override;
    // False for an unknown mode or a refused position.
    bool seek(int offset, SeekMode mode) override;
    // Throws "Failed to seek {0}" when the file cannot tell its length.
    int available() const override;
    // The full path.
    lang::String toString() const override;

    // Set at initialisation and emptied at shut-down, while no stream is in use.
    static void setRootPath(const lang::String& root);
    static const lang::String& rootPath() { return m_rootPath; }

private:
    static lang::String m_rootPath;

    std::FILE* m_file;
    lang::String m_path;
};

} // namespace io
