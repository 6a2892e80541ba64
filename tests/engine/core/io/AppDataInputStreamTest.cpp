/*
 * Checks reading from the data directory through a stream: positions and byte counts, the wording
 * of the exceptions, and the refusal to open anything but a regular file. The fixture sets a fresh
 * root before each test, and the names given to the stream are resolved against it. The alias of
 * the fixture only gives the tests their suite name; the class under test is written with its io
 * namespace.
 */
#include "io/AppDataInputStream.h"

#include "AppDataFixture.h"
#include "io/IOException.h"

#include <string>
#include <sys/stat.h>

namespace
{

using AppDataInputStream = test::AppDataFixture;

TEST_F(AppDataInputStream, ReadsAndSeeksFileInRoot)
{
    write("Levels/one.plist", "0123456789");
    io::AppDataInputStream stream(lang::String("Levels/one.plist"));
    EXPECT_EQ(path("Levels/one.plist"), stream.toString().c_str());
    EXPECT_EQ(10, stream.available());

    char bytes[16] = {};
    EXPECT_EQ(4, stream.read(bytes, 4));
    EXPECT_EQ("0123", std::string(bytes, 4));
    EXPECT_EQ(6, stream.available());

    EXPECT_TRUE(stream.seek(-3, io::InputStream::SEEK_FROM_END));
    // The position is 7 of 10, so a request for 16 bytes gives the three that are left. The next
    // read gives 0, since the end of the file is not an error.
    EXPECT_EQ(3, stream.read(bytes, 16));
    EXPECT_EQ("789", std::string(bytes, 3));
    EXPECT_EQ(0, stream.read(bytes, 16));

    EXPECT_TRUE(stream.seek(2, io::InputStream::SEEK_FROM_START));
    // Two from the start and one further is position 3, which leaves 7 bytes available.
    EXPECT_TRUE(stream.seek(1, io::InputStream::SEEK_FROM_CURRENT));
    EXPECT_EQ(7, stream.available());
    // Neither an unknown mode nor a target before the start may move the position, so 7 bytes are
    // still available afterwards.
    EXPECT_FALSE(stream.seek(0, static_cast<io::InputStream::SeekMode>(5)));
    EXPECT_FALSE(stream.seek(-1, io::InputStream::SEEK_FROM_START));
    EXPECT_EQ(7, stream.available());

    EXPECT_TRUE(stream.seek(0, io::InputStream::SEEK_FROM_END));
    EXPECT_EQ(0, stream.available());
    EXPECT_EQ(0, stream.read(bytes, -1));
}

TEST_F(AppDataInputStream, OpenFailureShowsLongPathShortened)
{
    const std::string shortName = "missing.plist";
    const std::string longName(200, 'n');
    for (const std::string& name : {shortName, longName})
    {
        const std::string full = path(name);
        // A path of up to 128 characters is shown whole. A longer one keeps its last 124 behind a
        // four-character mark, 128 in all, so one of 230 loses its first 106.
        const std::string shown = full.size() <= 128 ? full : "... " + full.substr(full.size() - 124);
        try
        {
            io::AppDataInputStream stream(lang::String(name.c_str()));
            ADD_FAILURE() << "opened a missing file";
        }
        catch (const io::IOException& error)
        {
            EXPECT_EQ("Failed to open " + shown, messageOf(error));
        }
    }
}

TEST_F(AppDataInputStream, ReadErrorNamesPathAndSize)
{
    // A regular file of the process's own memory fails to read at its first bytes, which are never mapped.
    std::filesystem::create_symlink("/proc/self/mem", path("Settings.plist"));
    // The open has to succeed, so it stands outside the try block, and the message checked below
    // can only come from the read.
    io::AppDataInputStream stream(lang::String("Settings.plist"));
    char bytes[4];
    try
    {
        stream.read(bytes, 4);
        ADD_FAILURE() << "read unmapped memory";
    }
    catch (const io::IOException& error)
    {
        EXPECT_EQ("Failed to read 4 bytes from " + path("Settings.plist"), messageOf(error));
    }
}

// A directory once opened and reported gigabytes available, a pipe without writer blocked the open and a
// device never ended.
TEST_F(AppDataInputStream, RefusesWhatIsNotARegularFileAtOpen)
{
    std::filesystem::create_directory(path("Sandbox"));
    // Opening a pipe for reading normally waits for a writer. None ever comes here, so an open
    // that blocks would hang the test instead of failing it.
    ASSERT_EQ(0, ::mkfifo(path("Pipe.plist").c_str(), 0600));
    std::filesystem::create_symlink("/dev/zero", path("Device.plist"));
    for (const char* const name : {"Sandbox", "Pipe.plist", "Device.plist"})
    {
        SCOPED_TRACE(name);
        try
        {
            // The extra parentheses keep this from being parsed as the declaration of a function
            // with a parameter called name.
            io::AppDataInputStream stream((lang::String(name)));
            ADD_FAILURE() << "opened";
        }
        catch (const io::IOException& error)
        {
            EXPECT_EQ("Failed to open " + path(name), messageOf(error));
        }
    }
}

} // namespace
