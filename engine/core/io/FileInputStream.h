#pragma once

#include "io/ByteArrayInputStream.h"

namespace io
{

// A read-only asset of the application package. The native side cannot open the package itself, so
// the whole file is fetched from the host in one call and then read from memory. Constructed only on
// the host's render thread, inside a call from the host.
class FileInputStream : public InputStream
{
public:
    // The name reaches the host unchanged. Throws io::IOException "Failed to open {0}" when the host
    // has no such file or the call into Java fails.
    explicit FileInputStream(const lang::String& name);
    FileInputStream(const FileInputStream&) = delete;
    FileInputStream& operator=(const FileInputStream&) = delete;

    int read(void* data, int size) override;
    int skip(int count) override;
    bool seek(int offset, SeekMode mode) override;
    int available() const override;
    // The name as given.
    lang::String toString() const override;

private:
    ByteArrayInputStream m_content;
    lang::String m_name;
};

} // namespace io
