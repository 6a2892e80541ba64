#include "io/AppDataInputStream.h"

#include "AppDataFixture.h"
#include "io/IOException.h"

#include <string>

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
    EXPECT_EQ(3, stream.read(bytes, 16));
    EXPECT_EQ("789", std::string(bytes, 3));
    EXPECT_EQ(0, stream.read(bytes, 16));

    EXPECT_TRUE(stream.seek(2, io::InputStream::SEEK_FROM_START));
    EXPECT_TRUE(stream.seek(1, io::InputStream::SEEK_FROM_CURRENT));
    EXPECT_EQ(7, stream.available());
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
    // A directory opens for reading but cannot be read.
    std::filesystem::create_directory(path("Sandbox"));
    io::AppDataInputStream stream(lang::String("Sandbox"));
    char bytes[4];
    try
    {
        stream.read(bytes, 4);
        ADD_FAILURE() << "read a directory";
    }
    catch (const io::IOException& error)
    {
        EXPECT_EQ("Failed to read 4 bytes from " + path("Sandbox"), messageOf(error));
    }
}

} // namespace
