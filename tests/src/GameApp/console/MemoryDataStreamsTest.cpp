/*
 * Checks the in-memory sink and source at the edges of their buffers, and the decorator that adds
 * line endings on the way into a sink. Sink and source move a position by what fits or is left and
 * return that count.
 */
#include "GameApp/console/CrLfSinkDecorator.h"
#include "GameApp/console/MemoryDataSink.h"
#include "GameApp/console/MemoryDataSource.h"

#include <gtest/gtest.h>

#include <string>

namespace zq
{
namespace
{

const unsigned char* Bytes(const char* text)
{
    return reinterpret_cast<const unsigned char*>(text);
}

TEST(MemoryDataSink, TakesWhatFitsAndReportsThatCount)
{
    unsigned char buffer[8] = {};
    // The sink is told of 6 of the 8 bytes, so the last two reveal a write past its size.
    MemoryDataSink sink(buffer, 6);
    EXPECT_EQ(sink.Write(Bytes("abcd"), 4), 4);
    EXPECT_EQ(sink.GetBytesLeft(), 2);
    EXPECT_EQ(sink.Write(Bytes("efgh"), 4), 2);
    EXPECT_EQ(sink.Write("ij"), 0);
    EXPECT_EQ(sink.Write(Bytes("kl"), -3), 0);
    EXPECT_EQ(sink.GetCurrentPos(), 6);
    EXPECT_EQ(sink.GetBytesLeft(), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 8), std::string("abcdef\0\0", 8));
}

TEST(MemoryDataSource, ReadsUpToItsSizeAndKeepsPositionsInRange)
{
    const unsigned char data[] = {'a', 'b', 'c', 'd', 'e'};
    MemoryDataSource source(data, 5);
    unsigned char out[8] = {};
    EXPECT_TRUE(source.IsValid());
    EXPECT_EQ(source.Read(out, 3), 3);
    EXPECT_EQ(source.GetBytesLeft(), 2);
    // Eight bytes are asked for, but only two are left, so the read stays inside the output
    // buffer.
    EXPECT_EQ(source.Read(out + 3, 8), 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 5), "abcde");
    EXPECT_EQ(source.Read(out, 1), 0);

    // Seek holds the position between 0 and the size, here 5; SetPosition below corrects negative
    // values only.
    source.Seek(9);
    EXPECT_EQ(source.GetCurrentPos(), 5);
    source.Seek(-4);
    EXPECT_EQ(source.GetCurrentPos(), 0);
    source.SetPosition(-2);
    EXPECT_EQ(source.GetCurrentPos(), 0);
    EXPECT_EQ(source.Read(out, 1), 1);
    EXPECT_EQ(out[0], 'a');
    // Beyond the size is allowed here, and leaves nothing to read.
    source.SetPosition(7);
    EXPECT_EQ(source.GetBytesLeft(), 0);
    EXPECT_EQ(source.Read(out, 4), 0);

    EXPECT_FALSE(MemoryDataSource(nullptr, 4).IsValid());
    EXPECT_EQ(MemoryDataSource(nullptr, 4).GetBytesLeft(), 0);
}

TEST(CrLfSinkDecorator, EndsEveryWriteWithCrLfAndCountsBoth)
{
    unsigned char buffer[16] = {};
    // Eleven bytes hold "hello" with its ending (7) and four more.
    MemoryDataSink sink(buffer, 11);
    CrLfSinkDecorator lines(sink);
    EXPECT_EQ(lines.Write("hello"), 7);
    EXPECT_EQ(lines.GetCurrentPos(), 7);
    EXPECT_EQ(lines.GetBytesLeft(), 4);
    // Only part of the second line fits; the count says how much.
    EXPECT_EQ(lines.Write("world"), 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 11), "hello\r\nworl");
}

} // namespace
} // namespace zq
