/*
 * Checks the operations on files below the data directory and how they work together with the
 * streams. A delete may still be under way when its call returns, and a later write completes it,
 * so several tests save a small file before they look at the directory. One test lets two threads
 * save and delete at once. The last ones pass in names that lead outside the root, or any name
 * while no root is set, and require an exception from the streams and false or an empty path from
 * the operations.
 */
#include "io/AppData.h"

#include "AppDataFixture.h"
#include "io/IOException.h"
#include "lang/Func1.h"
#include "lang/Functor.h"
#include "lang/Ptr.h"
#include "lang/Thread.h"

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace
{

using AppData = test::AppDataFixture;

// Saves through the engine's stream, unlike the fixture's write, because only such a save
// completes the pending deletes. A failed assertion leaves just this helper, not the test that
// called it.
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
    // Asking once under the first root means that a path or root kept from this call would show up
    // in the answer after the change.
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
    // A directory that is already there counts as success.
    EXPECT_TRUE(io::AppData::CreateDirectory(lang::String("a/b/c")));

    write("file", "in the way");
    // A file stands where a directory is needed. The call has to fail without replacing it.
    EXPECT_FALSE(io::AppData::CreateDirectory(lang::String("file/sub")));
    EXPECT_EQ("in the way", content("file"));
}

TEST_F(AppData, CopyDuplicatesFileOrCreatesNothing)
{
    EXPECT_FALSE(io::AppData::Copy(lang::String("missing.plist"), lang::String("copy.plist")));
    EXPECT_FALSE(exists("copy.plist"));
    EXPECT_FALSE(exists("copy.plist.tmp"));

    // The length of 10 keeps the NUL in the middle, so a copy that treated the content as text
    // would lose the second half.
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
    // A directory that is not empty cannot be replaced by a file, so the copy fails at its last
    // step, after the source has been read.
    write("destination.plist/keep", "kept");
    EXPECT_FALSE(io::AppData::Copy(lang::String("source.plist"), lang::String("destination.plist")));
    EXPECT_EQ("kept", content("destination.plist/keep"));
    EXPECT_FALSE(exists("destination.plist.tmp"));
}

TEST_F(AppData, DeleteRemovesFileBeforeLaterDirectoryCreation)
{
    write("Solutions/old_solution.plist", "s");
    EXPECT_TRUE(io::AppData::Delete(lang::String("Solutions/old_solution.plist")));
    // The old file has to be gone once this call returns; no write or pause follows to give the
    // delete more time.
    EXPECT_TRUE(io::AppData::CreateDirectory(lang::String("Solutions")));
    EXPECT_FALSE(exists("Solutions/old_solution.plist"));
}

TEST_F(AppData, LaterWriteIsNeverLostToEarlierDelete)
{
    // The order of a delete and the save after it depends on timing, so it is tried repeatedly. A
    // delete carried out late would remove the file that has just been saved. In the first round
    // there is no file, and the delete still reports success.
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

// One thread's share of the work: saving a file and deleting it again, over and over.
struct SaveAndDelete
{
    explicit SaveAndDelete(const char* file) : name(file) {}

    void run()
    {
        for (int i = 0; i < 100; ++i)
        {
            io::AppDataOutputStream stream(name);
            stream.write("x", 1);
            // The call stands before succeeded in both lines, because the other order would skip
            // it after the first failure and end the work early.
            succeeded = stream.close() && succeeded;
            succeeded = io::AppData::Delete(name) && succeeded;
        }
    }

    const lang::String name;
    // Each thread has an object of its own, so this needs no lock, provided it is read only once
    // the thread has finished.
    bool succeeded = true;
};

// Saves and deletes come from the render thread and the sharing workers at once; the build with the
// thread sanitizer checks that the list of delete tasks is only ever changed under its lock.
TEST_F(AppData, TwoThreadsSavingAndDeletingInALoop)
{
    // Both objects are declared outside the block because the threads use them by address and must
    // not outlive them.
    SaveAndDelete first("First.plist");
    SaveAndDelete second("Second.plist");
    {
        const lang::Ptr<lang::Thread> one =
            new lang::Thread(lang::Functor(new lang::Func1(&first, &SaveAndDelete::run)), true);
        const lang::Ptr<lang::Thread> two =
            new lang::Thread(lang::Functor(new lang::Func1(&second, &SaveAndDelete::run)), true);
    }
    // Reading the results here relies on the threads having finished when their pointers were
    // released at the end of the block.
    EXPECT_TRUE(first.succeeded);
    EXPECT_TRUE(second.succeeded);
    writeFile("flush", "completes every delete asked for");
    EXPECT_EQ(std::set<std::string>{"flush"}, entries());
}

// The names of a hostile level file or reply that would reach outside the data directory.
std::vector<std::string> namesOutside(const std::string& victim)
{
    // The names climb out directly, after a descent, or with backslashes, or are absolute from the
    // start. The folder data-other begins with the root's own name, so a plain comparison of
    // prefixes would take it for a part of data. In the forms with a doubled separator, removing
    // the dot parts leaves an absolute path.
    return {"../victim", "a/../../victim", "..\\victim", "../data-other/victim", victim,
            "/victim",   ".//victim",      "./\\victim", "a/..//victim"};
}

// The stream classes throw; the operations of io::AppData answer false, or an empty path.
void expectRefusedEverywhere(const std::string& name, const std::string& message)
{
    SCOPED_TRACE(name);
    const lang::String text(name.c_str());
    const std::function<void()> streams[] = {
        [&text] { io::AppDataInputStream stream(text); },
        [&text]
        {
            io::AppDataOutputStream stream(text);
            stream.write("x", 1);
        },
    };
    for (const auto& open : streams)
    {
        try
        {
            open();
            ADD_FAILURE() << "accepted";
        }
        catch (const io::IOException& error)
        {
            // The message has to quote the name as it was given, not a resolved path.
            EXPECT_EQ(message + name, error.getMessage().format().c_str());
        }
    }
    EXPECT_FALSE(io::AppData::Exists(text));
    EXPECT_FALSE(io::AppData::CreateDirectory(text));
    EXPECT_FALSE(io::AppData::Delete(text));
    EXPECT_EQ(lang::String(), io::AppData::getFullPath(text));
    EXPECT_FALSE(io::AppData::Copy(text, lang::String("copy")));
    EXPECT_FALSE(io::AppData::Copy(lang::String("copy"), text));
}

// Every file below dir, as paths relative to it.
std::set<std::string> filesBelow(const std::string& dir)
{
    std::set<std::string> names;
    // The iterator also reports directories, which is why data and data-other stand in the
    // expected set beside the files.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
    {
        names.insert(std::filesystem::relative(entry.path(), dir).string());
    }
    return names;
}

TEST_F(AppData, RefusesNamesOutsideRootWithoutTouchingThem)
{
    const std::string victim = dir.write("victim", "outside");
    dir.write("data-other/victim", "beside");
    for (const std::string& name : namesOutside(victim))
    {
        expectRefusedEverywhere(name, "Path outside the data directory: ");
    }
    // A delete that was wrongly accepted might still be waiting. This save forces it through, so
    // the checks below would see the damage.
    writeFile("flush", "completes every delete asked for");
    EXPECT_EQ("outside", test::TempDir::read(victim));
    EXPECT_EQ("beside", test::TempDir::read(dir.file("data-other/victim")));
    EXPECT_FALSE(std::filesystem::exists("/victim"));
    // The whole temporary directory is compared and not just the root, so a file created anywhere
    // beside the root shows up as well.
    EXPECT_EQ(std::set<std::string>({"data", "data/flush", "data-other", "data-other/victim", "victim"}),
              filesBelow(dir.path()));
}

// Before initialisation and after shut-down, names once resolved against the working directory, and the
// root probe wrote its file there.
TEST_F(AppData, RefusesEveryNameWhileNoRootIsSet)
{
    const std::string victim = dir.write("victim", "outside");
    setRoot("");
    const std::filesystem::path working = std::filesystem::current_path();
    // Working inside the empty data directory means that a name resolved against the working
    // directory would leave its file where the check below finds it.
    std::filesystem::current_path(root());
    for (const std::string& name :
         {std::string("Settings.plist"), std::string("rootpath.test"), "./" + victim})
    {
        expectRefusedEverywhere(name, "Path outside the data directory: ");
    }
    // The working directory belongs to the process, so it is set back before the checks and before
    // the temporary directory goes away.
    std::filesystem::current_path(working);
    EXPECT_TRUE(std::filesystem::is_empty(root()));
    EXPECT_EQ("outside", test::TempDir::read(victim));
}

} // namespace
