/*
 * Checks that saving a file either replaces the old one completely or leaves it as it was. The
 * stream writes beside the target under the name with .tmp added, and close or the destructor
 * moves the result into place. The tests look at the directory while the stream is open and again
 * at the end, when nothing but the target may be left. Failures are brought about with process
 * limits, a directory in the way, an exception and links planted at the temporary name. Limits and
 * signal handlers belong to the whole process, so each change has to be undone.
 */
#include "io/AppDataOutputStream.h"

#include "AppDataFixture.h"
#include "io/IOException.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace
{

using AppDataOutputStream = test::AppDataFixture;

void writeText(io::AppDataOutputStream& stream, const std::string& text)
{
    stream.write(text.data(), static_cast<int>(text.size()));
}

TEST_F(AppDataOutputStream, WritesThroughTemporaryFileThatReplacesTarget)
{
    // The old content is longer than the new one, so writing over it in place without cutting it
    // off would leave a tail in the second round.
    for (const bool hadOldFile : {false, true})
    {
        SCOPED_TRACE(hadOldFile ? "over an old file" : "new file");
        // Clears the result of the round before. Removing a file that does not exist is not an
        // error, so the first round passes through here too.
        std::filesystem::remove(path("Settings.plist"));
        if (hadOldFile)
        {
            write("Settings.plist", "old content that is longer");
        }
        {
            // There is no call to close: the stream is destroyed at the end of the block, and that
            // alone has to complete the file.
            io::AppDataOutputStream stream(lang::String("Settings.plist"));
            writeText(stream, "new");
            EXPECT_TRUE(exists("Settings.plist.tmp"));
            // Until the stream ends, the target is untouched: absent in the first round, still the
            // old file in the second.
            EXPECT_EQ(hadOldFile, exists("Settings.plist"));
            EXPECT_EQ(path("Settings.plist"), stream.toString().c_str());
        }
        EXPECT_EQ(std::set<std::string>{"Settings.plist"}, entries());
        EXPECT_EQ("new", content("Settings.plist"));
    }
}

TEST_F(AppDataOutputStream, CloseReportsSuccessOnceAndRefusesLaterWrites)
{
    io::AppDataOutputStream stream(lang::String("Progress.bin"));
    writeText(stream, "abc");
    EXPECT_TRUE(stream.close());
    // A repeated close gives the first result again. A write after it throws, so lost data cannot
    // go unnoticed.
    EXPECT_TRUE(stream.close());
    EXPECT_EQ("abc", content("Progress.bin"));
    EXPECT_THROW(writeText(stream, "d"), io::IOException);
    EXPECT_EQ("abc", content("Progress.bin"));
}

// Root cannot be stopped by permissions, so the process's file size limit is set to nothing: small writes
// then fail at the flush, large ones at the write itself.
class AppDataOutputStreamWithoutRoom : public test::AppDataFixture
{
protected:
    void SetUp() override
    {
        AppDataFixture::SetUp();
        // The old file has to be written before the limit drops, since after that no file can
        // grow.
        write("Settings.plist", "old");
        ASSERT_EQ(0, ::getrlimit(RLIMIT_FSIZE, &m_limit));
        // Past the limit the system sends a signal that would end the process.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = m_limit;
        // Only the soft limit changes. A process may raise that again up to its hard limit, while
        // a lowered hard limit could not be restored without privileges.
        none.rlim_cur = 0;
        ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &none));
    }

    // GoogleTest calls this even after a failed assertion, so the lowered limit does not carry
    // over into the tests that follow.
    void TearDown() override
    {
        ::setrlimit(RLIMIT_FSIZE, &m_limit);
        std::signal(SIGXFSZ, m_handler);
        AppDataFixture::TearDown();
    }

    void expectOldFileKept()
    {
        EXPECT_EQ("old", content("Settings.plist"));
        EXPECT_EQ(std::set<std::string>{"Settings.plist"}, entries());
    }

private:
    rlimit m_limit = {};
    void (*m_handler)(int) = SIG_DFL;
};

TEST_F(AppDataOutputStreamWithoutRoom, KeepsOldFileWhenFlushFails)
{
    {
        io::AppDataOutputStream stream(lang::String("Settings.plist"));
        // Three bytes fit into the buffer, so this write still succeeds and the error shows only
        // at close. The second close has to report the failure again.
        writeText(stream, "new");
        EXPECT_FALSE(stream.close());
        EXPECT_FALSE(stream.close());
    }
    expectOldFileKept();
}

TEST_F(AppDataOutputStreamWithoutRoom, KeepsOldFileWhenWriteFails)
{
    // This makes 65536 bytes, the number in the expected message.
    const std::string large(1 << 16, 'x');
    {
        io::AppDataOutputStream stream(lang::String("Settings.plist"));
        try
        {
            writeText(stream, large);
            ADD_FAILURE() << "the write to a full device succeeded";
        }
        catch (const io::IOException& error)
        {
            EXPECT_EQ("Failed to write 65536 bytes to " + path("Settings.plist"), messageOf(error));
        }
        // Nothing after a failed write may complete the file.
        EXPECT_THROW(writeText(stream, "more"), io::IOException);
    }
    // The stream has been destroyed by now, and its destructor must not have moved the incomplete
    // file into place.
    expectOldFileKept();
}

TEST_F(AppDataOutputStream, KeepsOldFileWhenStreamDiesDuringException)
{
    write("Settings.plist", "old");
    try
    {
        io::AppDataOutputStream stream(lang::String("Settings.plist"));
        writeText(stream, "half");
        // Unwinding destroys the stream before the handler runs. The destructor has to tell this
        // from a normal end of the block, where it would complete the file, and drop the
        // half-written text instead.
        throw std::runtime_error("the writer failed");
    }
    catch (const std::runtime_error&)
    {
    }
    EXPECT_EQ("old", content("Settings.plist"));
    EXPECT_EQ(std::set<std::string>{"Settings.plist"}, entries());
}

TEST_F(AppDataOutputStream, ReportsFailedReplaceAndLeavesNoTemporaryFile)
{
    // A non-empty directory cannot be replaced by a file.
    write("Settings.plist/keep", "kept");
    io::AppDataOutputStream stream(lang::String("Settings.plist"));
    writeText(stream, "new");
    EXPECT_FALSE(stream.close());
    EXPECT_EQ("kept", content("Settings.plist/keep"));
    // The stream is still alive here, so the failed close itself must have removed the temporary
    // file.
    EXPECT_EQ(std::set<std::string>{"Settings.plist"}, entries());
}

TEST_F(AppDataOutputStream, ReportsReplacementWhenOnlyTheDirectorySyncFails)
{
    write("Settings.plist", "old");
    // A first replacing write lets the sanitizers see every object of the way once; they check an
    // object's type through a pipe of their own the first time, which needs descriptors.
    {
        io::AppDataOutputStream first(lang::String("First.plist"));
        ASSERT_TRUE(first.close());
    }
    std::filesystem::remove(path("First.plist"));
    // The temporary file takes the lowest free descriptor. With the limit of descriptors set to it, the
    // file's own descriptor, freed before the move, is out of reach, and the directory cannot be opened
    // for its sync.
    const int lowest = ::open("/dev/null", O_RDONLY);
    ASSERT_LE(0, lowest);
    ::close(lowest);
    io::AppDataOutputStream stream(lang::String("Settings.plist"));
    writeText(stream, "new");
    // Makes sure that the temporary file really holds the descriptor found above. Otherwise the
    // limit below would not hit the directory's open, and the test would prove nothing.
    ASSERT_EQ(path("Settings.plist.tmp"),
              std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(lowest)).string());
    rlimit limit = {};
    ASSERT_EQ(0, ::getrlimit(RLIMIT_NOFILE, &limit));
    rlimit low = limit;
    // The limit is one above the highest number allowed. If lowest is 5, only 0 to 4 can be handed
    // out, and those are taken; descriptors that are already open keep working.
    low.rlim_cur = static_cast<rlim_t>(lowest);
    ASSERT_EQ(0, ::setrlimit(RLIMIT_NOFILE, &low));
    // The result is kept and the limit restored before anything is checked, because the checks
    // have to open files themselves.
    const bool replaced = stream.close();
    ::setrlimit(RLIMIT_NOFILE, &limit);
    // The move has already taken effect when the sync fails, so the answer has to agree with the
    // new content on disk.
    EXPECT_TRUE(replaced);
    EXPECT_EQ("new", content("Settings.plist"));
    EXPECT_EQ(std::set<std::string>{"Settings.plist"}, entries());
}

TEST_F(AppDataOutputStream, NeverWritesThroughWhatStandsAtTheTemporaryName)
{
    // Writing through a symbolic link would reach the file outside the root. A hard link is that
    // same file under a second name, so truncating or writing it would change the victim just as
    // well.
    const std::function<void(const std::string&, const std::string&)> planters[] = {
        [](const std::string& target, const std::string& link)
        { std::filesystem::create_symlink(target, link); },
        [](const std::string& target, const std::string& link)
        { std::filesystem::create_hard_link(target, link); },
    };
    for (const auto& plant : planters)
    {
        const std::string victim = dir.write("victim", "outside");
        std::filesystem::remove(path("Settings.plist"));
        // The link stands there before the stream opens, so the stream has to get a new file of
        // its own under that name.
        plant(victim, path("Settings.plist.tmp"));
        {
            io::AppDataOutputStream stream(lang::String("Settings.plist"));
            writeText(stream, "new");
            EXPECT_TRUE(stream.close());
        }
        EXPECT_EQ("outside", test::TempDir::read(victim));
        EXPECT_EQ("new", content("Settings.plist"));
        EXPECT_EQ(std::set<std::string>{"Settings.plist"}, entries());
    }
}

TEST_F(AppDataOutputStream, OpenFailureNamesTargetAndErrno)
{
    try
    {
        io::AppDataOutputStream stream(lang::String("Missing/Settings.plist"));
        ADD_FAILURE() << "opened a file in a missing directory";
    }
    catch (const io::IOException& error)
    {
        // Errno 2 means that there is no such file or directory. The message names the target and
        // not the temporary file, which is the one being opened.
        EXPECT_EQ("Failed to open " + path("Missing/Settings.plist") + " for writing, with errno 2",
                  messageOf(error));
    }
}

} // namespace
