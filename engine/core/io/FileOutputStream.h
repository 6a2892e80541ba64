#pragma once

#include "io/OutputStream.h"

#include <cstdio>

namespace io
{

// Writes a plain file by path, in place and without a temporary file.
class FileOutputStream : public OutputStream
{
public:
    // Creates or truncates the file at path, used unchanged. Throws io::FileNotFoundException
    // "Failed to open {0} for writing".
    explicit FileOutputStream(const lang::String& path);
    FileOutputStream(const FileOutputStream&) = delete;
    FileOutputStream& operator=(const FileOutputStream&) = delete;
    ~FileOutputStream() override;

    // Throws io::IOException "Failed to write {1} bytes to {0}" when not every byte was taken, or
    // after close.
    void write(const void* data, int size) override;
    // The path as given.
    lang::String toString() const override;

    // Flushes and closes the file; false when the bytes may not all have reached it. Later calls
    // give the same answer.
    bool close();

private:
    std::FILE* m_file;
    lang::String m_path;
    bool m_failed;
};

} // namespace io
