/*
 * Passes writes to a C file handle opened by the constructor and remembers any failure in m_failed
 * until close reports it.
 */
#include "io/FileOutputStream.h"

#include "io/FileNotFoundException.h"

namespace io
{

FileOutputStream::FileOutputStream(const lang::String& path)
    : m_file(std::fopen(path.c_str(), "wb")), m_path(path), m_failed(false)
{
    if (!m_file)
    {
        throw FileNotFoundException(lang::Format("Failed to open {0} for writing", m_path));
    }
}

FileOutputStream::~FileOutputStream()
{
    // The result is lost here, so callers who need to know whether the data was written must call
    // close themselves.
    close();
}

void FileOutputStream::write(const void* data, int size)
{
    if (!m_file)
    {
        throw IOException(lang::Format("Failed to write {1} bytes to {0}", m_path, size));
    }
    if (size > 0 && std::fwrite(data, 1, static_cast<size_t>(size), m_file) < static_cast<size_t>(size))
    {
        m_failed = true;
        throw IOException(lang::Format("Failed to write {1} bytes to {0}", m_path, size));
    }
}

lang::String FileOutputStream::toString() const
{
    return m_path;
}

bool FileOutputStream::close()
{
    if (m_file)
    {
        const bool flushed = std::fflush(m_file) == 0;
        // fclose stands first so that short-circuiting cannot skip it and leave the handle open
        // after an earlier failure.
        m_failed = std::fclose(m_file) != 0 || !flushed || m_failed;
        m_file = nullptr;
    }
    return !m_failed;
}

} // namespace io
