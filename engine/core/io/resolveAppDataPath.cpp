#include "io/resolveAppDataPath.h"

#include "io/IOException.h"
#include "io/PathName.h"

#include <cstring>

namespace io
{

namespace
{

bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

bool hasParentSegment(const char* path)
{
    const char* segment = path;
    for (const char* p = path;; ++p)
    {
        if (*p == 0 || isSeparator(*p))
        {
            if (p - segment == 2 && segment[0] == '.' && segment[1] == '.')
            {
                return true;
            }
            if (*p == 0)
            {
                return false;
            }
            segment = p + 1;
        }
    }
}

IOException outsideFailure(const lang::String& name)
{
    return IOException(lang::Format("Path outside the data directory: {0}", name));
}

} // namespace

lang::String resolveAppDataPath(const lang::String& root, const lang::String& name)
{
    // Without a root, names would resolve against the current directory.
    if (root.length() == 0)
    {
        throw outsideFailure(name);
    }
    // After the joiner has resolved the dot segments, the path has to begin with the root as the joiner
    // writes it and keep no ".." below it.
    const char probe[] = "x";
    const PathName rootOnly(root, lang::String(probe));
    const size_t rootLength = std::strlen(rootOnly.fullPath()) - (sizeof probe - 1);
    const PathName joined(root, name);
    const char* const full = joined.fullPath();
    // The joiner quietly drops the leading separator of an absolute name, and dot segments can hide one
    // (".//etc"), so the name is tested once its own dot segments are resolved.
    const PathName alone(name.c_str());
    if (isSeparator(alone.fullPath()[0]) || std::strncmp(full, rootOnly.fullPath(), rootLength) != 0 ||
        hasParentSegment(full + rootLength))
    {
        throw outsideFailure(name);
    }
    return lang::String(full);
}

} // namespace io
