#include "io/AppDataOutputStream.h"

#include "AppDataFixture.h"
#include "io/IOException.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace
{

using AppDataOutputStream = test::AppDataFixture;

void writeText(io::AppDataOutputStream& stream, const std::string& text)
{
    stream.write(text.data(), static_cast<int>(text.size()));
}

TEST_F(AppDataOutputStream, WritesThroughTemporaryFileThatReplacesTarget)
{
    for (const bool hadOldFile : {false, true})
    {
        SCOPED_TRACE(hadOldFile ? "over an old file" : "new file");
        std::filesystem::remove(path("Settings.plist"));
        if (hadOldFile)
        {
            write("Settings.plist", "old content that is longer");
        }
        {
            io::AppDataOutputStream stream(lang::String("Settings.plist"));
            writeText(stream, "new");
            EXPECT_TRUE(exists("Settings.plist.tmp"));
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
    EXPECT_TRUE(stream.close());
    EXPECT_EQ("abc", content("Progress.bin"));
    EXPECT_THROW(writeText(stream, "d"), io::IOException);
    EXPECT_EQ("abc", content("Progress.bin"));
}

// Root cannot be stopped by permissions, so the temporary file is made to point at a full device:
// small writes then fail at the flush, large ones at the write itself.
class AppDataOutputStreamOnFullDevice : public test::AppDataFixture
{
protected:
    void SetUp() override
    {
        AppDataFixture::SetUp();
        write("Settings.plist", "old");
        std::filesystem::create_symlink("/dev/full", path("Settings.plist.tmp"));
    }

    void expectOldFileKept()
    {
        EXPECT_EQ("old", content("Settings.plist"));
        EXPECT_EQ(std::set<std::string>{"Settings.plist"}, entries());
    }
};

TEST_F(AppDataOutputStreamOnFullDevice, KeepsOldFileWhenFlushFails)
{
    {
        io::AppDataOutputStream stream(lang::String("Settings.plist"));
        writeText(stream, "new");
        EXPECT_FALSE(stream.close());
        EXPECT_FALSE(stream.close());
    }
    expectOldFileKept();
}

TEST_F(AppDataOutputStreamOnFullDevice, KeepsOldFileWhenWriteFails)
{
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
    expectOldFileKept();
}

TEST_F(AppDataOutputStream, KeepsOldFileWhenStreamDiesDuringException)
{
    write("Settings.plist", "old");
    try
    {
        io::AppDataOutputStream stream(lang::String("Settings.plist"));
        writeText(stream, "half");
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
    EXPECT_EQ(std::set<std::string>{"Settings.plist"}, entries());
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
        EXPECT_EQ("Failed to open " + path("Missing/Settings.plist") + " for writing, with errno 2",
                  messageOf(error));
    }
}

} // namespace
