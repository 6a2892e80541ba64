#include "io/AppData.h"

#include "AppDataFixture.h"
#include "io/IOException.h"
#include "lang/Thread.h"

#include <filesystem>
#include <functional>
#include <string>

namespace
{

using AppData = test::AppDataFixture;

void writeFile(const std::string& name, const std::string& text)
{
    io::AppDataOutputStream stream(lang::String(name.c_str()));
    stream.write(text.data(), static_cast<int>(text.size()));
    ASSERT_TRUE(stream.close());
}

TEST_F(AppData, FullPathMatchesStreamsAndProbeFileGoesAway)
{
    const lang::String full = io::AppData::getFullPath(lang::String("Settings.plist"));
    EXPECT_EQ(path("Settings.plist"), full.c_str());
    EXPECT_EQ(full, io::AppDataOutputStream(lang::String("Settings.plist")).toString());
    // A write completes every delete asked for before it, the probe file's among them.
    writeFile("Other.plist", "x");
    EXPECT_FALSE(exists("rootpath.test"));
}

TEST_F(AppData, FullPathFollowsNewRoot)
{
    EXPECT_EQ(path("a"), io::AppData::getFullPath(lang::String("a")).c_str());
    const std::string second = dir.file("second");
    std::filesystem::create_directory(second);
    setRoot(second);
    EXPECT_EQ(second + "/a", io::AppData::getFullPath(lang::String("a")).c_str());
}

TEST_F(AppData, ExistsForFilesAndDirectories)
{
    write("State/Profile0/GameProgress.bin", "p");
    EXPECT_TRUE(io::AppData::Exists(lang::String("State/Profile0/GameProgress.bin")));
    EXPECT_TRUE(io::AppData::Exists(lang::String("State/Profile0")));
    EXPECT_FALSE(io::AppData::Exists(lang::String("State/Profile1")));
}

TEST_F(AppData, CreateDirectoryMakesEveryLevelAndReportsFailure)
{
    EXPECT_TRUE(io::AppData::CreateDirectory(lang::String("a/b/c")));
    EXPECT_TRUE(std::filesystem::is_directory(path("a/b/c")));
    EXPECT_TRUE(io::AppData::CreateDirectory(lang::String("a/b/c")));

    write("file", "in the way");
    EXPECT_FALSE(io::AppData::CreateDirectory(lang::String("file/sub")));
    EXPECT_EQ("in the way", content("file"));
}

TEST_F(AppData, CopyDuplicatesFileOrCreatesNothing)
{
    EXPECT_FALSE(io::AppData::Copy(lang::String("missing.plist"), lang::String("copy.plist")));
    EXPECT_FALSE(exists("copy.plist"));
    EXPECT_FALSE(exists("copy.plist.tmp"));

    const std::string bytes("level\0data", 10);
    write("Sandbox/level.plist", bytes);
    write("Downloaded/level.plist", "older");
    EXPECT_TRUE(
        io::AppData::Copy(lang::String("Sandbox/level.plist"), lang::String("Downloaded/level.plist")));
    EXPECT_EQ(bytes, content("Downloaded/level.plist"));
}

TEST_F(AppData, CopyFailureKeepsDestination)
{
    write("source.plist", "new");
    write("destination.plist/keep", "kept");
    EXPECT_FALSE(io::AppData::Copy(lang::String("source.plist"), lang::String("destination.plist")));
    EXPECT_EQ("kept", content("destination.plist/keep"));
    EXPECT_FALSE(exists("destination.plist.tmp"));
}

TEST_F(AppData, DeleteRemovesFileBeforeLaterDirectoryCreation)
{
    write("Solutions/old_solution.plist", "s");
    EXPECT_TRUE(io::AppData::Delete(lang::String("Solutions/old_solution.plist")));
    EXPECT_TRUE(io::AppData::CreateDirectory(lang::String("Solutions")));
    EXPECT_FALSE(exists("Solutions/old_solution.plist"));
}

TEST_F(AppData, LaterWriteIsNeverLostToEarlierDelete)
{
    for (int i = 0; i < 20; ++i)
    {
        EXPECT_TRUE(io::AppData::Delete(lang::String("Settings.plist")));
        writeFile("Settings.plist", std::to_string(i));
        EXPECT_EQ(std::to_string(i), content("Settings.plist"));
    }
    // Time for any delete thread that might still act on the name.
    lang::Thread::sleep(100);
    EXPECT_EQ("19", content("Settings.plist"));
}

TEST_F(AppData, RefusesNamesOutsideRoot)
{
    const std::string victim = dir.write("victim", "outside");
    dir.write("data-other/victim", "beside");
    const std::string names[] = {"../victim", "a/../../victim", "..\\victim", "../data-other/victim",
                                 victim,      "/victim"};
    const std::function<void(const lang::String&)> operations[] = {
        [](const lang::String& name) { io::AppDataInputStream stream(name); },
        [](const lang::String& name)
        {
            io::AppDataOutputStream stream(name);
            stream.write("x", 1);
        },
        [](const lang::String& name) { io::AppData::Exists(name); },
        [](const lang::String& name) { io::AppData::CreateDirectory(name); },
        [](const lang::String& name) { io::AppData::Delete(name); },
        [](const lang::String& name) { io::AppData::getFullPath(name); },
    };
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        for (const auto& operation : operations)
        {
            try
            {
                operation(lang::String(name.c_str()));
                ADD_FAILURE() << "accepted";
            }
            catch (const io::IOException& error)
            {
                EXPECT_EQ("Path outside the data directory: " + name, messageOf(error));
            }
        }
        EXPECT_FALSE(io::AppData::Copy(lang::String(name.c_str()), lang::String("copy")));
        EXPECT_FALSE(io::AppData::Copy(lang::String("copy"), lang::String(name.c_str())));
    }
    writeFile("flush", "completes every delete asked for");
    EXPECT_EQ("outside", test::TempDir::read(victim));
    EXPECT_EQ("beside", test::TempDir::read(dir.file("data-other/victim")));
    std::set<std::string> besideRoot;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
    {
        besideRoot.insert(std::filesystem::relative(entry.path(), dir.path()).string());
    }
    EXPECT_EQ(std::set<std::string>({"data", "data/flush", "data-other", "data-other/victim", "victim"}),
              besideRoot);
}

} // namespace
