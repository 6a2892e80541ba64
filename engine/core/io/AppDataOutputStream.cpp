#include "io/AppDataOutputStream.h"

#include "io/AppData.h"
#include "io/IOException.h"
#include "io/resolveAppDataPath.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace io
{

namespace
{

// As fopen creates files; the process's mask narrows it.
const mode_t TEMPORARY_FILE_MODE = 0666;

// A rename reaches storage only with the directory that holds it. This follows the move, which nothing
// can undo, so its outcome changes no answer.
void syncDirectoryOf(const lang::String& path)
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
    if (descriptor >= 0)
    {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

// A fresh temporary file for writing. Whatever stands at its name (a file left by an interrupted save,
// or a link planted to make the save write elsewhere) is removed, not followed or truncated, and the
// file is created anew, never opened through a link.
std::FILE* createTemporaryFile(const lang::String& path)
{
    ::unlink(path.c_str());
    const int descriptor =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, TEMPORARY_FILE_MODE);
    if (descriptor < 0)
    {
        return nullptr;
    }
    std::FILE* const file = ::fdopen(descriptor, "wb");
    if (!file)
    {
        const int error = errno;
        ::close(descriptor);
        ::unlink(path.c_str());
        errno = error;
    }
    return file;
}

} // namespace

lang::String AppDataOutputStream::m_rootPath;

AppDataOutputStream::AppDataOutputStream(const lang::String& name)
    : m_file(nullptr), m_path(resolveAppDataPath(m_rootPath, name)), m_temporaryPath(m_path + ".tmp"),
      m_failed(false), m_replaced(false), m_uncaughtExceptions(std::uncaught_exceptions())
{
    m_file = createTemporaryFile(m_temporaryPath);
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
    m_replaced = written && closed && AppData::replace(m_temporaryPath, m_path);
    if (m_replaced)
    {
        syncDirectoryOf(m_path);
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
