/*
 * Checks how typed values are decoded from a byte stream: big-endian numbers, strings preceded by
 * a two-byte count, and raw character runs. Each test loads bytes into m_source through over() and
 * reads them through m_reader, which counts what it consumes. The failure tests also check that
 * count, since it shows how far a refused read got.
 */
#include "io/DataInputStream.h"

#include "IOErrorMessage.h"
#include "io/ByteArrayInputStream.h"
#include "io/IOException.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// A reader over a fixed byte block.
class DataInputStreamTest : public ::testing::Test
{
protected:
    // Refills the source and rewinds it, but the reader stays the same object, so its byte count
    // is not restarted here. The vector is often a temporary that is gone before the reads, which
    // works because the source holds its own copy.
    io::DataInputStream& over(const std::vector<unsigned char>& bytes)
    {
        m_source.reset(bytes.data(), static_cast<int>(bytes.size()));
        return m_reader;
    }

    // Declared before the reader, which is built with its address.
    io::ByteArrayInputStream m_source;
    io::DataInputStream m_reader{&m_source};
};

TEST_F(DataInputStreamTest, NumbersAreBigEndian)
{
    // In order: 0x00000102 is 258, 0xFFFF is -1, 0x8000 is -32768, 0x3FC00000 is 1.5f, then eight
    // bytes of double, one unsigned byte and two booleans, where any nonzero byte such as 0x02 is
    // true. That makes 4 + 2 + 2 + 4 + 8 + 1 + 1 + 1 = 23 bytes.
    io::DataInputStream& in = over({0x00, 0x00, 0x01, 0x02, 0xFF, 0xFF, 0x80, 0x00, 0x3F, 0xC0, 0x00, 0x00,
                                    0xC0, 0x09, 0x21, 0xFB, 0x54, 0x44, 0x2D, 0x18, 0xE9, 0x02, 0x00});
    EXPECT_EQ(258, in.readInt());
    EXPECT_EQ(-1, in.readShort());
    EXPECT_EQ(-32768, in.readShort());
    EXPECT_EQ(1.5f, in.readFloat());
    EXPECT_EQ(-3.141592653589793, in.readDouble());
    EXPECT_EQ(0xE9, in.readByte());
    EXPECT_TRUE(in.readBoolean());
    EXPECT_FALSE(in.readBoolean());
    EXPECT_EQ(23, in.bytesRead());
}

TEST_F(DataInputStreamTest, ReadFullyFailsOnShortDataAndKeepsWhatItRead)
{
    io::DataInputStream& in = over({1, 2, 3, 4, 5});
    char buffer[8];
    EXPECT_EQ("Unexpected end of file in ByteArrayInputStream.", ioErrorOf([&] { in.readFully(buffer, 8); }));
    // The five bytes that were there stay consumed, so the readInt after it finds nothing.
    EXPECT_EQ(5, in.bytesRead());
    EXPECT_THROW(in.readInt(), io::IOException);
}

TEST_F(DataInputStreamTest, ReadUTFDecodesCountedUTF8)
{
    io::DataInputStream& in =
        over({0x00, 0x03, 'a', 'b', 'c', 0x00, 0x00, 0x00, 0x04, 0x41, 0x80, 0xC3, 0xA9});
    EXPECT_EQ(lang::String("abc"), in.readUTF());
    EXPECT_EQ(lang::String(), in.readUTF());
    // Two bytes of count and three of text, then an empty string that is just its count: 5 + 2 =
    // 7.
    EXPECT_EQ(7, in.bytesRead());
    // The stray continuation byte 0x80 is dropped, while the valid pair C3 A9 is kept.
    EXPECT_EQ(lang::String("A\xC3\xA9"), in.readUTF());
}

// The count is a signed 16-bit number, so 0xFFFF means -1 and 0x8000 means -32768. All three
// overloads refuse it.
TEST_F(DataInputStreamTest, ReadUTFRefusesNegativeCounts)
{
    EXPECT_EQ("Invalid UTF-8 data in ByteArrayInputStream.", ioErrorOf(
                                                                 [&] {
                                                                     over({0xFF, 0xFF, 'a'}).readUTF();
                                                                 }));
    char buffer[4];
    EXPECT_THROW(over({0x80, 0x00}).readUTF(buffer, 4), io::IOException);
    lang::Array<char> out;
    EXPECT_THROW(over({0xFF, 0xFE}).readUTF(out), io::IOException);
}

TEST_F(DataInputStreamTest, ReadUTFIntoBufferNeedsRoomForTheZero)
{
    char buffer[4] = {'x', 'x', 'x', 'x'};
    io::DataInputStream& in = over({0x00, 0x03, 'a', 'b', 'c', 0x00, 0x04, 'w', 'x', 'y', 'z'});
    in.readUTF(buffer, 4);
    EXPECT_STREQ("abc", buffer);
    EXPECT_EQ("Too small buffer (4) for UTF-8 data in ByteArrayInputStream.",
              ioErrorOf([&] { in.readUTF(buffer, 4); }));
    // The second string needs 4 + 1 bytes and is refused once its count is read: 5 + 2 = 7, with
    // its text still unread.
    EXPECT_EQ(7, in.bytesRead());
}

TEST_F(DataInputStreamTest, ReadUTFIntoArrayKeepsTheBytes)
{
    lang::Array<char> out;
    over({0x00, 0x02, 0x80, 'b'}).readUTF(out);
    // Two bytes of text and a closing zero. Unlike the string overload, this one keeps the invalid
    // 0x80.
    ASSERT_EQ(3, out.size());
    EXPECT_EQ(std::string("\x80"
                          "b",
                          3),
              std::string(out.data(), 3));
}

TEST_F(DataInputStreamTest, ReadCharsDropsTheRestOfAChunkAfterAZero)
{
    std::vector<unsigned char> bytes(300);
    for (int i = 0; i < 300; ++i)
    {
        bytes[i] = static_cast<unsigned char>('A' + i % 26);
    }
    const std::string all(bytes.begin(), bytes.end());
    EXPECT_EQ(all, over(bytes).readChars(300).c_str());

    bytes[10] = 0;
    // The data is handled in chunks of 249 bytes. The zero at 10 ends the first chunk's text, and
    // the second chunk, from 249 on, is appended whole, giving 10 + 51 characters.
    EXPECT_EQ(all.substr(0, 10) + all.substr(249), over(bytes).readChars(300).c_str());
    EXPECT_EQ(lang::String(), over(bytes).readChars(0));
}

TEST_F(DataInputStreamTest, NamedAfterItsSource)
{
    EXPECT_EQ(lang::String("ByteArrayInputStream"), over({}).toString());
    io::DataInput& typed = m_reader;
    // A null buffer is accepted when zero bytes are asked for.
    EXPECT_EQ(0, typed.read(nullptr, 0));
}

} // namespace
