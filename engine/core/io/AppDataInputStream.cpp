#include "io/AppDataInputStream.h"

#include "io/IOException.h"
#include "io/openFailure.h"
#include "io/resolveAppDataPath.h"

#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace io
{

namespace
{

// Opens a regular file for binary reading, else null. A directory would report gigabytes available,
// and a pipe or a device would block or never end, so they are refused before anything is read; the
// open itself does not wait for a pipe's writer.
std::FILE* openRegularFile(const lang::String& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
    {
        return nullptr;
    }
    struct stat status;
    const int flags = ::fcntl(descriptor, F_GETFL);
    const bool regular = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    std::FILE* const file = regular && flags >= 0 && ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0
                                ? ::fdopen(descriptor, "rb")
                                : nullptr;
    if (!file)
    {
        ::close(descriptor);
    }
    return file;
}

} // namespace

lang::String AppDataInputStream::m_rootPath;

AppDataInputStream::AppDataInputStream(const lang::String& name)
    : m_file(nullptr), m_path(resolveAppDataPath(m_rootPath, name))
{
    m_file = openRegularFile(m_path);
    if (!m_file)
    {
        throw openFailure(m_path);
    }
}

AppDataInputStream::~AppDataInputStream()
{
    std::fclose(m_file);
}

int AppDataInputStream::read(void* data, int size)
{
    if (size <= 0)
    {
        return 0;
    }
    const size_t count = std::fread(data, 1, static_cast<size_t>(size), m_file);
    if (count < static_cast<size_t>(size) && std::ferror(m_file))
    {
        throw IOException(lang::Format("Failed to read {1} bytes from {0}", m_path, size));
    }
    return static_cast<int>(count);
}

bool AppDataInputStream::seek(int offset, SeekMode mode)
{
    int origin = SEEK_SET;
    switch (mode)
    {
    case SEEK_FROM_START:
        origin = SEEK_SET;
        break;
    case SEEK_FROM_CURRENT:
        origin = SEEK_CUR;
        break;
    case SEEK_FROM_END:
        origin = SEEK_END;
        break;
    default:
        return false;
    }
    return std::fseek(m_file, offset, origin) == 0;
}

int AppDataInputStream::available() const
{
    const long position = std::ftell(m_file);
    long end = position;
    if (position >= 0 && std::fseek(m_file, 0, SEEK_END) == 0)
    {
        end = std::ftell(m_file);
        std::fseek(m_file, position, SEEK_SET);
    }
    if (position < 0 || end < 0 || std::ferror(m_file))
    {
        throw IOException(lang::Format("Failed to seek {0}", m_path));
    }
    // A file beyond the range of the stream counts reports what a count can hold.
    const long left = end > position ? end - position : 0;
    return left > INT_MAX ? INT_MAX : static_cast<int>(left);
}

lang::String AppDataInputStream::toString() const
{
    return m_path;
}

void AppDataInputStream::setRootPath(const lang::String& root)
{
    m_rootPath = root;
}

} // namespace io
