/*
 * Checks a buffered file output stream: what ends up on disk, and how failures to open, write and
 * close are reported. Opening and writing throw, while a failed close returns false. The last test
 * uses the Linux device /dev/full, which opens normally but refuses all data for lack of space.
 */
#include "io/FileOutputStream.h"

#include "io/FileNotFoundException.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

void writeText(io::FileOutputStream& stream, const std::string& text)
{
    stream.write(text.data(), static_cast<int>(text.size()));
}

TEST(FileOutputStream, WritesFileInPlace)
{
    const test::TempDir dir;
    // The old content is longer than the new, so leftover bytes would show if the file were not
    // emptied on opening.
    const std::string path = dir.write("thumb.jpg", "an older and longer content");
    {
        io::FileOutputStream stream(lang::String(path.c_str()));
        EXPECT_EQ(path, stream.toString().c_str());
        writeText(stream, "new ");
        writeText(stream, "bytes");
    }
    EXPECT_EQ("new bytes", test::TempDir::read(path));
}

TEST(FileOutputStream, OpenFailureIsFileNotFound)
{
    const test::TempDir dir;
    const std::string path = dir.file("missing/thumb.jpg");
    try
    {
        io::FileOutputStream stream(lang::String(path.c_str()));
        ADD_FAILURE() << "opened a file in a missing directory";
    }
    catch (const io::FileNotFoundException& error)
    {
        EXPECT_EQ("Failed to open " + path + " for writing", error.getMessage().format().c_str());
    }
}

TEST(FileOutputStream, ReportsBytesThatNeverReachedFile)
{
    io::FileOutputStream small(lang::String("/dev/full"));
    // Eight bytes stay in the buffer, so the write succeeds and the loss appears at close().
    // Closing again still returns false.
    writeText(small, "buffered");
    EXPECT_FALSE(small.close());
    EXPECT_FALSE(small.close());

    io::FileOutputStream large(lang::String("/dev/full"));
    try
    {
        // 65536 bytes are too many to stay in the buffer, so here the write itself reaches the
        // device and throws.
        writeText(large, std::string(1 << 16, 'x'));
        ADD_FAILURE() << "the write to a full device succeeded";
    }
    catch (const io::IOException& error)
    {
        EXPECT_STREQ("Failed to write 65536 bytes to /dev/full", error.getMessage().format().c_str());
    }
}

} // namespace
