// The app-data path resolution that every data-directory stream and file operation goes through: a name
// from the input is resolved against every kind of root, the empty one included, and against a root from
// the input. A name that is accepted must name the root or a path below it, as the operating system reads
// the resolved text; without a root no name is accepted.

#include "io/resolveAppDataPath.h"
#include "lang/String.h"
#include "lang/Throwable.h"
#include "support/FuzzInput.h"
#include "support/FuzzTarget.h"
#include "support/require.h"

#include <string>
#include <vector>

namespace
{

const char* const Roots[] = {
    "",  "/",  "data",   "data/",      "/tmp/lu4m/data", "/tmp/lu4m/data/", "./data",     "../data",
    ".", "..", "a/b/..", "a\\b\\data", "C:/lu4m",        "C:\\lu4m\\",      "/tmp//lu4m", "~/data"};

// The path as the system resolves a path text without looking at the disk: '/' separates, "." stays,
// ".." goes up one folder or, at "/", stays there. A backslash is a character of a name.
struct Resolved
{
    bool absolute = false;
    std::vector<std::string> folders;
};

Resolved Resolve(const std::string& text)
{
    Resolved path;
    path.absolute = !text.empty() && text[0] == '/';
    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find('/', start);
        if (end == std::string::npos)
        {
            end = text.size();
        }
        const std::string folder = text.substr(start, end - start);
        if (folder == "..")
        {
            if (!path.folders.empty() && path.folders.back() != "..")
            {
                path.folders.pop_back();
            }
            else if (!path.absolute)
            {
                path.folders.push_back(folder);
            }
        }
        else if (!folder.empty() && folder != ".")
        {
            path.folders.push_back(folder);
        }
        start = end + 1;
    }
    return path;
}

bool IsInside(const Resolved& path, const Resolved& root)
{
    if (path.absolute != root.absolute || path.folders.size() < root.folders.size())
    {
        return false;
    }
    for (size_t i = 0; i < root.folders.size(); ++i)
    {
        if (path.folders[i] != root.folders[i])
        {
            return false;
        }
    }
    return true;
}

void Check(const std::string& root, const std::string& name)
{
    lang::String resolved;
    try
    {
        resolved = io::resolveAppDataPath(root.c_str(), name.c_str());
    }
    catch (const lang::Throwable&)
    {
        return;
    }
    fuzz::require(!root.empty(), "no name is accepted without a root");
    fuzz::require(IsInside(Resolve(resolved.c_str()), Resolve(root)),
                  "an accepted name resolves inside its root");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FuzzInput input(data, size);
    const std::string name = input.takePart('\0');
    const std::string root = input.takePart('\0');
    for (const char* const kind : Roots)
    {
        Check(kind, name);
    }
    Check(root, name);
    return 0;
}
