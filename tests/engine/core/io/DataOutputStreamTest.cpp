/*
 * Checks the bytes produced for typed values and strings, then feeds them to io::DataInputStream
 * to show that the two classes agree on the format. A second test covers the longest string that
 * the two-byte count can describe.
 */
#include "io/DataOutputStream.h"
#include "io/ByteArrayInputStream.h"
#include "io/ByteArrayOutputStream.h"
#include "io/DataInputStream.h"
#include "io/IOException.h"
#include "support/ErrorMessage.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(DataOutputStream, WritesWhatTheDataInputStreamReads)
{
    io::ByteArrayOutputStream bytes(64);
    io::DataOutputStream out(&bytes);
    // Values too wide for their field lose their high bits: 0x1FF is written as FF, and 0x12345
    // below as 23 45.
    out.writeByte(0x1FF);
    out.writeShort(-2);
    out.writeShort(0x12345);
    out.writeInt(-0x12345678);
    out.writeUTF("caf\xc3\xa9");
    out.writeUTF("");
    // Raw bytes go out without a count, so the total is 1 + 2 + 2 + 4 + 7 + 2 + 2 = 20.
    out.write("xy", 2);
    const unsigned char expected[] = {0xFF, 0xFF, 0xFE, 0x23, 0x45, 0xED, 0xCB, 0xA9, 0x88, 0x00,
                                      0x05, 'c',  'a',  'f',  0xC3, 0xA9, 0x00, 0x00, 'x',  'y'};
    ASSERT_EQ(bytes.size(), static_cast<int>(sizeof expected));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.bytes().data()), sizeof expected),
              std::string(reinterpret_cast<const char*>(expected), sizeof expected));

    io::ByteArrayInputStream source(bytes.bytes().data(), bytes.size());
    io::DataInputStream in(&source);
    EXPECT_EQ(in.readByte(), 0xFF);
    EXPECT_EQ(in.readShort(), -2);
    EXPECT_EQ(in.readShort(), 0x2345);
    EXPECT_EQ(in.readInt(), -0x12345678);
    EXPECT_EQ(in.readUTF(), lang::String("caf\xc3\xa9"));
    EXPECT_EQ(in.readUTF(), lang::String(""));
}

TEST(DataOutputStream, RefusesStringsLongerThanTheirCount)
{
    io::ByteArrayOutputStream bytes(64);
    io::DataOutputStream out(&bytes);
    // 32767 is the largest value of a signed 16-bit count. With its two count bytes the string
    // takes 32769.
    out.writeUTF(lang::String(std::string(32767, 'a').c_str()));
    EXPECT_EQ(bytes.size(), 32769);
    EXPECT_EQ(
        test::errorOf<io::IOException>([&] { out.writeUTF(lang::String(std::string(32768, 'a').c_str())); }),
        "String of 32768 bytes is too long for ByteArrayOutputStream.");
    // The refused string leaves no trace, not even its count.
    EXPECT_EQ(bytes.size(), 32769);
}

} // namespace
