/*
 * Checks a stream that passes calls on to another stream and counts the bytes that go by. Reads
 * and skips add to the count, and seeks from the start or the current position adjust it.
 */
#include "io/FilterInputStream.h"

#include "io/ByteArrayInputStream.h"

#include <gtest/gtest.h>

namespace
{

TEST(FilterInputStream, CountsWhatPasses)
{
    io::ByteArrayInputStream source("0123456789abcdef", 16);
    io::FilterInputStream filter(&source);
    char buffer[4];
    EXPECT_EQ(4, filter.read(buffer, 4));
    EXPECT_EQ(3, filter.skip(3));
    EXPECT_EQ(7, filter.bytesRead());
    EXPECT_EQ(9, filter.available());
    EXPECT_EQ(lang::String("ByteArrayInputStream"), filter.toString());
    // Skips count by what was really passed: 9 of the 100 asked for, which brings the total to 7 +
    // 9 = 16.
    EXPECT_EQ(9, filter.skip(100));
    EXPECT_EQ(0, filter.read(buffer, 4));
    EXPECT_EQ(16, filter.bytesRead());
}

TEST(FilterInputStream, SeeksMoveTheCountExceptFromTheEnd)
{
    io::ByteArrayInputStream source("0123456789abcdef", 16);
    io::FilterInputStream filter(&source);
    EXPECT_TRUE(filter.seek(10, io::InputStream::SEEK_FROM_START));
    EXPECT_EQ(10, filter.bytesRead());
    EXPECT_TRUE(filter.seek(-2, io::InputStream::SEEK_FROM_CURRENT));
    EXPECT_EQ(8, filter.bytesRead());
    EXPECT_TRUE(filter.seek(-4, io::InputStream::SEEK_FROM_END));
    // The source now stands at 16 - 4 = 12, but the count stays at 8, so after a seek from the end
    // bytesRead() no longer gives the position.
    EXPECT_EQ(8, filter.bytesRead());
    EXPECT_EQ(4, filter.available());
}

} // namespace
