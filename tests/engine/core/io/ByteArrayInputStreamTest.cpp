/*
 * Checks an in-memory input stream: that it copies its bytes, keeps its position within them, can
 * be refilled, and can be filled from another stream. TrickleStream plays an awkward source that
 * returns short reads and may hide its length, and it also exercises the skip inherited from
 * io::InputStream. Most content checks go through readAll, which drains a stream from its current
 * position.
 */
#include "io/ByteArrayInputStream.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// A source that hands out at most 700 bytes a read and may not tell how many are left.
class TrickleStream : public io::InputStream
{
public:
    TrickleStream(int size, bool tellsLength) : m_size(size), m_position(0), m_tellsLength(tellsLength) {}

    // The count is the smallest of the request, 700 and what is left, so 2500 bytes asked for in
    // large blocks arrive as 700, 700, 700 and 400. At the end it returns 0.
    int read(void* data, int size) override
    {
        int count = size < 700 ? size : 700;
        count = count < m_size - m_position ? count : m_size - m_position;
        for (int i = 0; i < count; ++i)
        {
            // Each byte is the low eight bits of its position, so a lost or repeated block shows
            // up as a wrong value.
            static_cast<char*>(data)[i] = static_cast<char>(m_position + i);
        }
        m_position += count;
        return count;
    }
    bool seek(int, SeekMode) override { return false; }
    int available() const override { return m_tellsLength ? m_size - m_position : -1; }
    lang::String toString() const override { return "trickle"; }

private:
    int m_size;
    int m_position;
    bool m_tellsLength;
};

// Reads through a 16-byte buffer until a read returns zero or less, so longer content takes
// several reads.
std::string readAll(io::InputStream& stream)
{
    std::string text;
    char buffer[16];
    int got = 0;
    while ((got = stream.read(buffer, sizeof buffer)) > 0)
    {
        text.append(buffer, got);
    }
    return text;
}

TEST(ByteArrayInputStream, ReadsItsOwnCopy)
{
    char bytes[] = "abcdef";
    io::ByteArrayInputStream stream(bytes, 6);
    // Changing the caller's array after construction must not show in the stream, which still
    // starts with 'a'.
    bytes[0] = 'x';
    char buffer[4] = {};
    EXPECT_EQ(4, stream.read(buffer, 4));
    EXPECT_EQ(std::string("abcd"), std::string(buffer, 4));
    EXPECT_EQ(2, stream.available());
    EXPECT_EQ(2, stream.read(buffer, 4));
    EXPECT_EQ(0, stream.read(buffer, 4));
    EXPECT_EQ(0, stream.available());
}

TEST(ByteArrayInputStream, NullDataGivesZeroBytes)
{
    io::ByteArrayInputStream stream(nullptr, 3);
    EXPECT_EQ(std::string(3, '\0'), readAll(stream));
}

TEST(ByteArrayInputStream, ResetReplacesTheContentAndRewinds)
{
    io::ByteArrayInputStream stream("abc", 3);
    char buffer[2];
    stream.read(buffer, 2);
    stream.reset("wxyz", 4);
    EXPECT_EQ("wxyz", readAll(stream));
    // Null data here sets the new size and leaves the old bytes in place: the 'w' of "wxyz"
    // survives, and the write through data() replaces the second byte. The constructor, by
    // contrast, gives zero bytes for null.
    stream.reset(nullptr, 2);
    stream.data()[1] = 'q';
    EXPECT_EQ(std::string("wq"), readAll(stream));
}

// One seek on ten bytes, made after skipping to start. The mode is a plain int so that a value
// outside the enumeration, such as 7, can be passed too.
struct SeekCase
{
    int start;
    int offset;
    int mode;
    int position;
};

class ByteArrayInputStreamSeek : public ::testing::TestWithParam<SeekCase>
{
};

TEST_P(ByteArrayInputStreamSeek, MovesWithinTheContent)
{
    const SeekCase& c = GetParam();
    io::ByteArrayInputStream stream("0123456789", 10);
    stream.skip(c.start);
    EXPECT_TRUE(stream.seek(c.offset, static_cast<io::InputStream::SeekMode>(c.mode)));
    // The position is seen through what is left: position 6 leaves 4 bytes.
    EXPECT_EQ(10 - c.position, stream.available());
}

// Mode 0 counts from the start, 1 from the current position and 2 from the end, so offset -4 in
// mode 2 gives 10 - 4 = 6. Mode 7 leaves the position at 2. The seek returns true in every case,
// clamped or not.
INSTANTIATE_TEST_SUITE_P(ByteArrayInputStream, ByteArrayInputStreamSeek,
                         ::testing::Values(SeekCase{2, 3, 1, 5}, SeekCase{2, 7, 0, 7}, SeekCase{2, -4, 2, 6},
                                           SeekCase{2, 4, 7, 2},
                                           // Positions outside the content are clamped to it.
                                           SeekCase{2, -5, 1, 0}, SeekCase{2, 20, 0, 10},
                                           SeekCase{2, 1, 2, 10}));

TEST(ByteArrayInputStream, SkipStopsAtTheEnd)
{
    io::ByteArrayInputStream stream("0123456789", 10);
    // Negative counts move nothing and return 0, for skip here and for read below.
    EXPECT_EQ(0, stream.skip(-3));
    EXPECT_EQ(10, stream.skip(100));
    EXPECT_EQ(0, stream.skip(1));
    char buffer[1];
    EXPECT_EQ(0, stream.read(buffer, -1));
}

TEST(ByteArrayInputStream, NamedAfterItsSource)
{
    EXPECT_EQ(lang::String("ByteArrayInputStream"), io::ByteArrayInputStream().toString());
    io::ByteArrayInputStream source("abcdef", 6);
    source.skip(2);
    // The new stream yields what the source had left, so the two skipped bytes are missing from
    // it.
    io::ByteArrayInputStream copy(source);
    EXPECT_EQ(lang::String("ByteArrayInputStream"), copy.toString());
    EXPECT_EQ("cdef", readAll(copy));
}

class ByteArrayInputStreamFromSource : public ::testing::TestWithParam<bool>
{
};

TEST_P(ByteArrayInputStreamFromSource, TakesEveryByteOfAShortReadingSource)
{
    TrickleStream trickle(2500, GetParam());
    io::ByteArrayInputStream drained(trickle);
    EXPECT_EQ(lang::String("trickle"), drained.toString());
    const std::string bytes = readAll(drained);
    ASSERT_EQ(2500u, bytes.size());
    // Position 2499 holds 2499 - 9 * 256 = 195, converted to char.
    EXPECT_EQ(static_cast<char>(2499), bytes[2499]);
}

// With and without the source telling its length.
INSTANTIATE_TEST_SUITE_P(ByteArrayInputStream, ByteArrayInputStreamFromSource, ::testing::Bool());

TEST(InputStream, DefaultSkipReadsThrough)
{
    TrickleStream trickle(1000, false);
    EXPECT_EQ(0, trickle.skip(0));
    // TrickleStream has no skip of its own, and 900 is more than one of its reads can give, so the
    // inherited skip has to keep reading. The next call gets the 100 bytes left and reports that
    // smaller number.
    EXPECT_EQ(900, trickle.skip(900));
    EXPECT_EQ(100, trickle.skip(900));
    char buffer[1];
    EXPECT_EQ(0, trickle.read(buffer, 1));
}

} // namespace
