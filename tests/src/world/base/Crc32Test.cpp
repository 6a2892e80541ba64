#include "world/base/Crc32.h"

#include <gtest/gtest.h>

namespace zq
{
namespace
{

TEST(Crc32, StartsAtZeroWithoutFinalInversion)
{
    EXPECT_EQ(crc32("123456789", 9), 0x2DFD2D88u);
    EXPECT_EQ(crc32("", 0), 0u);
    // A single zero byte leaves the register at zero.
    const unsigned char zero = 0;
    EXPECT_EQ(crc32(&zero, 1), 0u);
}

} // namespace
} // namespace zq
