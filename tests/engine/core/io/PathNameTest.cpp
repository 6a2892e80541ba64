/*
 * Checks a path class that normalises its text and splits it into drive, directory, base name and
 * extension. The accessors return C strings kept in a buffer inside the object, so the tests cover
 * its size limits and what copying does to those pointers, besides parsing, joining and finding
 * the parent. Tables of cases drive the parsing tests, and ioErrorOf collects the messages of
 * refused paths.
 */
#include "io/PathName.h"

#include "IOErrorMessage.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// The expected pieces. Drive, directory, base name and extension put together give the full path
// again, so the directory keeps its last slash and the extension its dot.
struct Parts
{
    const char* fullPath;
    const char* drive;
    const char* directory;
    const char* baseName;
    const char* extension;
};

void expectParts(const Parts& expected, const io::PathName& path)
{
    EXPECT_STREQ(expected.fullPath, path.fullPath());
    EXPECT_STREQ(expected.drive, path.drive());
    EXPECT_STREQ(expected.directory, path.directory());
    EXPECT_STREQ(expected.baseName, path.baseName());
    EXPECT_STREQ(expected.extension, path.extension());
}

struct ParseCase
{
    const char* path;
    Parts parts;
};

class PathNameParse : public ::testing::TestWithParam<ParseCase>
{
};

// Runs each case through both the C string and the lang::String constructor, which must agree.
TEST_P(PathNameParse, SplitsTheNormalisedPath)
{
    expectParts(GetParam().parts, io::PathName(GetParam().path));
    expectParts(GetParam().parts, io::PathName(lang::String(GetParam().path)));
}

// Backslashes become slashes. The last dot starts the extension, so "archive.tar.gz" splits into
// "archive.tar" and ".gz", and ".hidden" is all extension with an empty base name.
INSTANTIATE_TEST_SUITE_P(
    PathName, PathNameParse,
    ::testing::Values(ParseCase{"C:\\data\\levels\\one.plist",
                                {"C:/data/levels/one.plist", "C:", "/data/levels/", "one", ".plist"}},
                      ParseCase{"archive.tar.gz", {"archive.tar.gz", "", "", "archive.tar", ".gz"}},
                      ParseCase{".hidden", {".hidden", "", "", "", ".hidden"}},
                      ParseCase{"README", {"README", "", "", "README", ""}},
                      ParseCase{"dir/sub/", {"dir/sub/", "", "dir/sub/", "", ""}},
                      ParseCase{"", {"", "", "", "", ""}},
                      ParseCase{"Sandbox/Wow..Cool.plist",
                                {"Sandbox/Wow..Cool.plist", "", "Sandbox/", "Wow..Cool", ".plist"}}));

struct DotCase
{
    const char* path;
    const char* normalised;
};

class PathNameDots : public ::testing::TestWithParam<DotCase>
{
};

TEST_P(PathNameDots, ResolvesWholeDotSegmentsOnly)
{
    // The temporary lives until the end of this statement, which keeps the pointer from fullPath()
    // valid for the comparison.
    EXPECT_STREQ(GetParam().normalised, io::PathName(GetParam().path).fullPath());
}

// A dot segment is resolved only when a slash follows it, so "a/b/.." and "a/." stay as they are.
// In "a/../../b" the first ".." cancels "a" and the second has nothing left to cancel, which gives
// "../b". After a leading "..", as in "../a/./b", the later "./" stays too.
INSTANTIATE_TEST_SUITE_P(
    PathName, PathNameDots,
    ::testing::Values(DotCase{"a/./b", "a/b"}, DotCase{"./a", "a"}, DotCase{"a/b/../c", "a/c"},
                      DotCase{"x/../y", "y"}, DotCase{"a/../../b", "../b"}, DotCase{"a\\b\\..\\c", "a/c"},
                      DotCase{"/data/files/../x", "/data/x"}, DotCase{"a/b/..", "a/b/.."},
                      DotCase{"../a/./b", "../a/./b"}, DotCase{"a/.", "a/."}, DotCase{".", "."},
                      // Dots inside names are part of the names.
                      DotCase{"v1./x", "v1./x"}, DotCase{"a/..b/c", "a/..b/c"}, DotCase{"a/.../b", "a/.../b"},
                      // Nothing stands for the directory above the root.
                      DotCase{"/../x", "/../x"}, DotCase{"/a/../../x", "/../x"}));

struct JoinCase
{
    const char* directory;
    const char* name;
    const char* joined;
};

class PathNameJoin : public ::testing::TestWithParam<JoinCase>
{
};

// Joins from C strings, from lang::String objects and from two parsed paths, with the same result
// expected from each.
TEST_P(PathNameJoin, PutsOneSlashBetween)
{
    const JoinCase& c = GetParam();
    EXPECT_STREQ(c.joined, io::PathName(c.directory, c.name).fullPath());
    EXPECT_STREQ(c.joined, io::PathName(lang::String(c.directory), lang::String(c.name)).fullPath());
    EXPECT_STREQ(c.joined, io::PathName(io::PathName(c.directory), io::PathName(c.name)).fullPath());
}

// An empty directory adds no slash and leaves that of the name alone. Dot segments are resolved
// after joining, so "../x.plist" removes "files" from the directory.
INSTANTIATE_TEST_SUITE_P(PathName, PathNameJoin,
                         ::testing::Values(JoinCase{"data/", "/file.txt", "data/file.txt"},
                                           JoinCase{"", "/file.txt", "/file.txt"},
                                           JoinCase{"data", "file.txt", "data/file.txt"},
                                           JoinCase{"data\\", "\\file.txt", "data/file.txt"},
                                           JoinCase{"/root/files", "../x.plist", "/root/x.plist"}));

TEST(PathName, TooLongStringsAreRefused)
{
    // The longest text passes the length check; its "./" keeps the parsed parts within the buffer.
    const std::string longest = "./" + std::string(247, 'a');
    // 2 + 247 = 249 characters are accepted, and the leading "./" is gone from the result. One
    // more character, 250, is refused below.
    EXPECT_STREQ(longest.c_str() + 2, io::PathName(lang::String(longest.c_str())).fullPath());
    const std::string tooLong(250, 'a');
    EXPECT_EQ("Too long path name: \"" + tooLong + "\"",
              ioErrorOf([&] { io::PathName(lang::String(tooLong.c_str())); }));
}

TEST(PathName, TooLongJoinedStringsAreRefused)
{
    std::string dots;
    // Builds 200 characters that normalise to nothing, so the length check can be tested without
    // filling the buffer.
    for (int i = 0; i < 100; ++i)
    {
        dots += "./";
    }
    const lang::String directory(dots.c_str());
    const std::string name(52, 'n');
    // 200 + 52 = 252 characters pass and 253 do not. The check looks at the raw strings, before
    // the dots are resolved.
    EXPECT_STREQ(name.c_str(), io::PathName(directory, lang::String(name.c_str())).fullPath());
    EXPECT_EQ("Too long path name: \"" + dots + "\" and \"" + name + "n\"",
              ioErrorOf([&] { io::PathName(directory, lang::String((name + "n").c_str())); }));
    // A directory of 250 characters is refused even with an empty name, although the total is
    // below the 252 accepted above.
    const std::string deep(250, 'd');
    EXPECT_EQ("Too long path name: \"" + deep + "\" and \"\"",
              ioErrorOf([&] { io::PathName(lang::String(deep.c_str()), lang::String()); }));
}

// Plain C strings longer than 249 characters are not stopped by the length check, so they get as
// far as the buffer and fail there with a different message.
TEST(PathName, BufferOverflowNamesTheBytesAndThePath)
{
    // The full path alone needs 1 + 499 + 2 bytes.
    const std::string whole(499, 'a');
    EXPECT_EQ("Path name buffer overflow, 502 bytes. Initial path name was \"\".",
              ioErrorOf([&] { io::PathName(whole.c_str()); }));
    // The directory copy of a 299-byte path no longer fits after the path itself.
    const std::string deep = std::string(290, 'd') + "/file.txt";
    // The directory has 291 characters. One leading byte, 299 + 1 for the stored path and 291 + 2
    // for the directory make 594.
    EXPECT_EQ("Path name buffer overflow, 594 bytes. Initial path name was \"" + deep + "\".",
              ioErrorOf([&] { io::PathName(deep.c_str()); }));
}

struct ParentCase
{
    const char* path;
    const char* parent;
};

class PathNameParent : public ::testing::TestWithParam<ParentCase>
{
};

// A slash at the end does not count as a segment of its own, so "dir/sub/" gives "dir". The result
// has no closing slash, and a file directly under the root gives an empty path.
TEST_P(PathNameParent, DropsTheLastSegment)
{
    EXPECT_STREQ(GetParam().parent, io::PathName(GetParam().path).parent().fullPath());
}

INSTANTIATE_TEST_SUITE_P(PathName, PathNameParent,
                         ::testing::Values(ParentCase{"dir/sub/", "dir"},
                                           ParentCase{"dir/sub/file.txt", "dir/sub"},
                                           ParentCase{"file.txt", ""}, ParentCase{"/file.txt", ""}));

TEST(PathName, FilenameJoinsBaseNameAndExtension)
{
    EXPECT_EQ(lang::String("one.plist"), io::PathName("levels/one.plist").filename());
    // A path that ends in a slash has neither base name nor extension, so its file name is empty.
    EXPECT_EQ(lang::String(""), io::PathName("levels/").filename());
}

TEST(PathName, CopyPointsIntoItsOwnBuffer)
{
    io::PathName* original = new io::PathName("C:\\data\\one.plist");
    const io::PathName copy(*original);
    io::PathName assigned;
    assigned = *original;
    // Deleting the source before the checks matters: a copy whose pointers still led into the
    // original's buffer would now read freed memory. Both copy construction and assignment have to
    // set them anew.
    delete original;
    expectParts({"C:/data/one.plist", "C:", "/data/", "one", ".plist"}, copy);
    expectParts({"C:/data/one.plist", "C:", "/data/", "one", ".plist"}, assigned);
}

} // namespace
