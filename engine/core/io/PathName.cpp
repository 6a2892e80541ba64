/*
 * Turns a text, or a directory and a name, into one normalised path and cuts copies of its parts
 * into the object's own buffer. The constructors that take text end in parse, which obtains buffer
 * bytes from allocate in order: an empty string first, then the path, then drive, directory, base
 * name and extension. Parts that are absent share the empty string, so the accessors give readable
 * text. The part pointers point into the same object, so copying has to rebase them.
 */
#include "io/PathName.h"

#include "io/IOException.h"

#include <cstring>

namespace io
{

namespace
{

const int LONGEST_PATH = 249;
const int LONGEST_JOINED_PATH = 252;

// Drops the bytes [begin, end) of a text of the given length, moving its terminator along.
void removeRange(char* text, size_t& length, size_t begin, size_t end)
{
    // The ranges overlap, so memcpy would not do; the extra byte carries the terminator.
    std::memmove(text + begin, text + end, length - end + 1);
    length -= end - begin;
}

// Resolves "." and ".." where they are whole segments, so names such as "v1." or "Wow..Cool" stay.
// A ".." with no segment before it (leading, or right after the root '/') stops the resolution,
// as no text can stand for the directory above it. A "." or ".." at the very end is kept.
void resolveDotSegments(char* path)
{
    size_t length = std::strlen(path);
    size_t i = 0;
    while (i + 1 < length)
    {
        const bool segmentStart = i == 0 || path[i - 1] == '/';
        if (path[i] == '.' && segmentStart && path[i + 1] == '/')
        {
            removeRange(path, length, i, i + 2);
            continue;
        }
        if (path[i] == '.' && segmentStart && path[i + 1] == '.' && i + 2 < length && path[i + 2] == '/')
        {
            if (i <= 1)
            {
                return;
            }
            // Backs up to the start of the segment before. In "a/b/../c", i is 4 and start goes
            // from 3 to 2, so bytes 2 to 6 go and "a/c" is left. The new i, 2, is again a segment
            // start, which lets a second ".." take "a" as well.
            size_t start = i - 1;
            while (start > 0 && path[start - 1] != '/')
            {
                --start;
            }
            removeRange(path, length, start, i + 3);
            i = start;
            continue;
        }
        ++i;
    }
}

bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

} // namespace

PathName::PathName()
{
    parse("", nullptr);
}

PathName::PathName(const char* path)
{
    parse(path, nullptr);
}

PathName::PathName(const char* directory, const char* name)
{
    // A null name still joins as an empty one, so "data" becomes "data/"; a null second text would
    // join nothing.
    parse(directory, name ? name : "");
}

PathName::PathName(const lang::String& path)
{
    if (path.length() > LONGEST_PATH)
    {
        throw IOException(lang::Format("Too long path name: \"{0}\"", path));
    }
    parse(path.c_str(), nullptr);
}

PathName::PathName(const lang::String& directory, const lang::String& name)
{
    if (directory.length() > LONGEST_PATH || directory.length() + name.length() > LONGEST_JOINED_PATH)
    {
        throw IOException(lang::Format("Too long path name: \"{0}\" and \"{1}\"", directory, name));
    }
    parse(directory.c_str(), name.c_str());
}

PathName::PathName(const PathName& directory, const PathName& name)
{
    // Dot segments are resolved across the joint: "a/b" and "../c" give "a/c".
    parse(directory.fullPath(), name.fullPath());
}

PathName::PathName(const PathName& other)
{
    copyFrom(other);
}

PathName& PathName::operator=(const PathName& other)
{
    if (this != &other)
    {
        copyFrom(other);
    }
    return *this;
}

void PathName::copyFrom(const PathName& other)
{
    // The pointers keep their offsets from the buffer's start; copied as they are, they would
    // still point into other.
    std::memcpy(m_buffer, other.m_buffer, other.m_used);
    m_used = other.m_used;
    m_fullPath = m_buffer + (other.m_fullPath - other.m_buffer);
    m_drive = m_buffer + (other.m_drive - other.m_buffer);
    m_directory = m_buffer + (other.m_directory - other.m_buffer);
    m_baseName = m_buffer + (other.m_baseName - other.m_buffer);
    m_extension = m_buffer + (other.m_extension - other.m_buffer);
}

lang::String PathName::filename() const
{
    return lang::String(m_baseName) + m_extension;
}

PathName PathName::parent() const
{
    char text[BUFFER_SIZE];
    std::strcpy(text, m_fullPath);
    size_t length = std::strlen(text);
    // A trailing '/' goes first, or it would be taken for the last slash: "data/img/" gives
    // "data".
    if (length > 0 && text[length - 1] == '/')
    {
        text[--length] = 0;
    }
    char* const lastSlash = std::strrchr(text, '/');
    if (!lastSlash)
    {
        return PathName();
    }
    *lastSlash = 0;
    return PathName(text);
}

char* PathName::allocate(long long count)
{
    if (m_used + count > BUFFER_SIZE)
    {
        throw IOException(lang::Format("Path name buffer overflow, {0} bytes. Initial path name was \"{1}\".",
                                       m_used + count, m_fullPath));
    }
    char* const bytes = m_buffer + m_used;
    // The zeroed bytes double as terminators, so copyOf and parse write none themselves.
    std::memset(bytes, 0, count);
    m_used += static_cast<int>(count);
    return bytes;
}

char* PathName::copyOf(const char* text, long long count)
{
    char* const copy = allocate(count + 1);
    std::memcpy(copy, text, count);
    return copy;
}

void PathName::parse(const char* first, const char* second)
{
    const char* const directory = first ? first : "";
    const char* name = second;
    if (name && *directory && isSeparator(*name))
    {
        ++name;
    }

    // The empty string comes first, as allocate quotes m_fullPath in its message and needs it set
    // before a larger request can fail.
    m_used = 0;
    char* const empty = allocate(1);
    m_fullPath = m_drive = m_directory = m_baseName = m_extension = empty;

    const size_t directoryLength = std::strlen(directory);
    const size_t nameLength = name ? std::strlen(name) : 0;
    // Two bytes more, for the joining '/' and the terminator.
    char* const path = allocate(static_cast<long long>(directoryLength + nameLength) + 2);
    std::memcpy(path, directory, directoryLength);
    if (name)
    {
        size_t length = directoryLength;
        if (directoryLength > 0 && !isSeparator(directory[directoryLength - 1]))
        {
            path[length++] = '/';
        }
        std::memcpy(path + length, name, nameLength);
    }
    for (char* c = path; *c; ++c)
    {
        if (*c == '\\')
        {
            *c = '/';
        }
    }
    resolveDotSegments(path);
    m_fullPath = path;

    // Drive, directory and extension are cut in this order, each from what the last left, so a dot
    // in a directory is no extension: "c:/v1.2/a.tar.gz" gives "c:", "/v1.2/", "a.tar" and ".gz".
    const char* rest = path;
    if (const char* const colon = std::strchr(rest, ':'))
    {
        m_drive = copyOf(rest, colon - rest + 1);
        rest = colon + 1;
    }
    if (const char* const slash = std::strrchr(rest, '/'))
    {
        m_directory = copyOf(rest, slash - rest + 1);
        rest = slash + 1;
    }
    if (const char* const dot = std::strrchr(rest, '.'))
    {
        m_baseName = copyOf(rest, dot - rest);
        m_extension = copyOf(dot, static_cast<long long>(std::strlen(dot)));
    }
    else if (*rest)
    {
        m_baseName = copyOf(rest, static_cast<long long>(std::strlen(rest)));
    }
}

} // namespace io
