/*
 * Checks the checksum and XOR helpers against values worked out by hand or from CRC16 itself. The
 * file checksum is not one CRC over the file but a 16-bit sum of the CRCs of its blocks.
 */
#include "world/progress/ServerUtils.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

using zq::ServerUtils;

TEST(ServerUtils, CRC16IsTheCcittFalseChecksum)
{
    EXPECT_EQ(static_cast<int16_t>(0x29B1), ServerUtils::CRC16("123456789", 9));
    // With nothing to read, the start value 0xFFFF comes back; a negative length counts as
    // nothing.
    EXPECT_EQ(static_cast<int16_t>(0xFFFF), ServerUtils::CRC16("123456789", 0));
    EXPECT_EQ(static_cast<int16_t>(0xFFFF), ServerUtils::CRC16("123456789", -4));
}

TEST(ServerUtils, FileChecksumSumsTheBlockChecksums)
{
    const test::TempDir dir;
    const std::string first(4096, 'a');
    // The file of 4100 bytes makes one full block and a tail of 4. The casts to uint16_t let the
    // sum wrap at 65536.
    const std::string path = dir.write("file.bin", first + "tail");
    std::vector<unsigned char> buffer(4096);
    const uint16_t expected =
        static_cast<uint16_t>(static_cast<uint16_t>(ServerUtils::CRC16(first.data(), 4096)) +
                              static_cast<uint16_t>(ServerUtils::CRC16("tail", 4)));
    EXPECT_EQ(static_cast<int16_t>(expected), ServerUtils::ComputeFileCRC16(path.c_str(), buffer.data()));
    EXPECT_EQ(0, ServerUtils::ComputeFileCRC16(dir.file("missing").c_str(), buffer.data()));
}

TEST(ServerUtils, XorData16AlternatesTheValueBytes)
{
    const unsigned char source[5] = {0x00, 0x00, 0xFF, 0x0F, 0x01};
    unsigned char out[5];
    // Even positions take the low byte 0xAB and odd ones 0x12: 0xFF ^ 0xAB = 0x54, 0x0F ^ 0x12 =
    // 0x1D.
    ServerUtils::XorData16(out, source, 5, 0x12AB);
    const unsigned char expected[5] = {0xAB, 0x12, 0x54, 0x1D, 0xAA};
    EXPECT_EQ(0, std::memcmp(expected, out, 5));
}

} // namespace
