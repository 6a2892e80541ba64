/*
 * Shortens source paths without copying: the result points into the caller's string.
 */
#include "lang/Debug.h"

#include <cstring>

namespace lang
{

void Debug::printf(const char*, ...) {}

const char* Debug::stripSourceFilename(const char* path)
{
    const char* const last = std::strrchr(path, '/');
    if (!last)
    {
        return path;
    }
    // An empty segment before the last slash ends the search: 'a//c.cpp' gives '/c.cpp'.
    if (last == path || last[-1] == '/')
    {
        return last;
    }
    for (const char* p = last - 1; p > path; --p)
    {
        if (p[-1] == '/')
        {
            return p;
        }
    }
    return path;
}

} // namespace lang
