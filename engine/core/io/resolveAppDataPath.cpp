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
    // Only the name is normalised. The root is the folder the host named, as the system reads it, and the
    // joiner's dot resolution and separators could make another folder of it (".//data" becomes "/data"),
    // so it is joined as it is. The name,
    // once its own dot segments are resolved, may neither begin with a separator (dot segments can hide
    // one: ".//etc") nor keep a ".." segment.
    const PathName alone(name);
    const char* const relative = alone.fullPath();
    if (isSeparator(relative[0]) || hasParentSegment(relative))
    {
        throw outsideFailure(name);
    }
    lang::String full(root);
    if (root.charAt(root.length() - 1) != '/')
    {
        full.append("/", 1);
    }
    full.append(relative, static_cast<int>(std::strlen(relative)));
    return full;
}

} // namespace io
