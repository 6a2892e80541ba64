#pragma once

#include "lang/String.h"

namespace io
{

// A path normalised to forward slashes with its "." and ".." segments resolved, split into drive,
// directory, base name and extension. Every part lives in one fixed buffer inside the object, so a
// path name needs no heap memory. Texts that do not fit raise io::IOException.
class PathName
{
public:
    static constexpr int BUFFER_SIZE = 500;

    PathName();
    explicit PathName(const char* path);
    // One '/' goes between the two, and a leading separator of name is dropped when directory is not empty.
    PathName(const char* directory, const char* name);
    // At most 249 bytes.
    explicit PathName(const lang::String& path);
    // At most 249 bytes of directory and 252 together.
    PathName(const lang::String& directory, const lang::String& name);
    PathName(const PathName& directory, const PathName& name);
    PathName(const PathName& other);
    PathName& operator=(const PathName& other);

    const char* fullPath() const { return m_fullPath; }
    // Up to and including the first ':', else empty.
    const char* drive() const { return m_drive; }
    // Up to and including the last '/', else empty.
    const char* directory() const { return m_directory; }
    const char* baseName() const { return m_baseName; }
    // From the last '.' of the name on, else empty.
    const char* extension() const { return m_extension; }

    lang::String filename() const;
    // The containing directory: the full path without one trailing '/' and then without its last segment.
    PathName parent() const;

private:
    void parse(const char* first, const char* second);
    char* allocate(long long count);
    char* copyOf(const char* text, long long count);
    void copyFrom(const PathName& other);

    char* m_fullPath;
    char* m_drive;
    char* m_directory;
    char* m_baseName;
    char* m_extension;
    int m_used;
    char m_buffer[BUFFER_SIZE];
};

} // namespace io
