#include "io/resolveAppDataPath.h"

#include "io/IOException.h"

#include <gtest/gtest.h>

namespace
{

struct Resolution
{
    const char* root;
    const char* name;
    const char* path;
};

// The root stays the folder the host named, even where dot segments of its text would make another
// folder of it; only the name is normalised.
TEST(resolveAppDataPath, JoinsTheRootAsItIsWithTheNormalisedName)
{
    const Resolution cases[] = {
        {"/data/files", "Settings.plist", "/data/files/Settings.plist"},
        {"/data/files/", "State/./Profile0/../Profile1/x", "/data/files/State/Profile1/x"},
        {"/data/files", "", "/data/files/"},
        {".//data", "Settings.plist", ".//data/Settings.plist"},
        {"/data/a/...", "Settings.plist", "/data/a/.../Settings.plist"},
        {"/data/files", "...b", "/data/files/...b"},
        {"/data/files", "a\\b", "/data/files/a/b"},
        {"C:\\data\\", "x", "C:\\data\\/x"},
    };
    for (const Resolution& c : cases)
    {
        EXPECT_STREQ(c.path, io::resolveAppDataPath(c.root, c.name).c_str()) << c.root << " + " << c.name;
    }
}

TEST(resolveAppDataPath, RefusesNamesThatLeaveTheRoot)
{
    for (const char* name : {"../x", "a/../../x", "/x", ".//x", "./\\x", "a/..//x", ".."})
    {
        EXPECT_THROW(io::resolveAppDataPath(".//data", name), io::IOException) << name;
    }
}

} // namespace
