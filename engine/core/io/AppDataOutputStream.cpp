#include "io/AppDataOutputStream.h"

#include "io/AppData.h"
#include "io/IOException.h"
#include "io/resolveAppDataPath.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <unistd.h>

namespace io
{

namespace
{

// A rename reaches storage only with the directory that holds it. File systems that cannot sync a
// directory say so with EINVAL; there is nothing more to be done on them.
bool syncDirectoryOf(const lang::String& path)
{
    const char* const text = path.c_str();
    const char* const slash = std::strrchr(text, '/');
    lang::String directory(".");
    if (slash == text)
    {
        directory = "/";
    }
    else if (slash)
    {
        directory.assign(text, static_cast<unsigned>(slash - text));
    }
    const int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
    {
        return false;
    }
    const bool synced = ::fsync(descriptor) == 0 || errno == EINVAL;
    ::close(descriptor);
    return synced;
}

} // namespace

lang::String AppDataOutputStream::m_rootPath;

AppDataOutputStream::AppDataOutputStream(const lang::String& name)
    : m_file(nullptr), m_path(resolveAppDataPath(m_rootPath, name)), m_temporaryPath(m_path + ".tmp"),
      m_failed(false), m_replaced(false), m_uncaughtExceptions(std::uncaught_exceptions())
{
    m_file = std::fopen(m_temporaryPath.c_str(), "wb");
    if (!m_file)
    {
        const int error = errno;
        throw IOException(lang::Format("Failed to open {0} for writing, with errno {1}", m_path, error));
    }
}

AppDataOutputStream::~AppDataOutputStream()
{
    // Code that dies with this stream in scope has failed, and what it wrote may be incomplete.
    if (std::uncaught_exceptions() > m_uncaughtExceptions)
    {
        m_failed = true;
    }
    close();
}

void AppDataOutputStream::write(const void* data, int size)
{
    if (!m_file || m_failed)
    {
        throw IOException(lang::Format("Failed to write {1} bytes to {0}", m_path, size));
    }
    if (size <= 0)
    {
        return;
    }
    if (std::fwrite(data, 1, static_cast<size_t>(size), m_file) < static_cast<size_t>(size))
    {
        m_failed = true;
        throw IOException(lang::Format("Failed to write {1} bytes to {0}", m_path, size));
    }
}

lang::String AppDataOutputStream::toString() const
{
    return m_path;
}

bool AppDataOutputStream::close()
{
    if (!m_file)
    {
        return m_replaced;
    }
    const bool written = !m_failed && std::fflush(m_file) == 0 && ::fsync(::fileno(m_file)) == 0;
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    if (written && closed && AppData::replace(m_temporaryPath, m_path))
    {
        m_replaced = syncDirectoryOf(m_path);
    }
    else
    {
        std::remove(m_temporaryPath.c_str());
    }
    return m_replaced;
}

void AppDataOutputStream::setRootPath(const lang::String& root)
{
    m_rootPath = root;
}

} // namespace io
