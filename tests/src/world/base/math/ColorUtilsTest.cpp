/*
 * Fixes the channel layouts and the rounding of colour conversions. Packed colours hold alpha in
 * the top byte, then red, green and blue, while the byte array starts with red and ends with
 * alpha.
 */
#include "world/base/math/ColorUtils.h"

#include <gtest/gtest.h>

namespace zq
{
namespace
{

TEST(ColorUtils, PacksAlphaRedGreenBlueTruncatingEachChannel)
{
    // 0.5 * 255 = 127.5 is cut to 0x7F, not rounded to 0x80.
    EXPECT_EQ(ColorUtils::MakePackedColor(Color{1.0f, 0.5f, 0.0f, 1.0f}), 0xFFFF7F00u);
    EXPECT_EQ(ColorUtils::MakePackedColorFromRgba(Vec4{1.0f, 0.5f, 0.0f, 1.0f}), 0xFFFF7F00u);
    EXPECT_EQ(ColorUtils::MakePackedColor(Color{0.0f, 0.0f, 1.0f, 0.25f}), 0x3F0000FFu);
}

TEST(ColorUtils, OutOfRangeChannelsStayWithinTheirByte)
{
    // Above 1 wraps within the byte; below 0 and NaN give 0.
    EXPECT_EQ(ColorUtils::MakePackedColor(Color{1.5f, -0.5f, 0.0f, 0.0f}), 0x007E0000u);
    // Without the limit at 0, a negative alpha could set bits in the top byte.
    EXPECT_EQ(ColorUtils::MakePackedColor(Color{0.0f, 0.0f, 0.0f, -1.0f}), 0x00000000u);
}

TEST(ColorUtils, UnpacksBytesIntoChannels)
{
    // Green is 0x33 = 51, and 51 / 255 = 0.2. Packing the result again must give the same bits
    // despite the truncation.
    const Color c = ColorUtils::PackedToColor(0x80FF3300u);
    EXPECT_FLOAT_EQ(c.red, 1.0f);
    EXPECT_FLOAT_EQ(c.green, 0.2f);
    EXPECT_FLOAT_EQ(c.blue, 0.0f);
    EXPECT_FLOAT_EQ(c.alpha, 128.0f / 255.0f);
    EXPECT_EQ(ColorUtils::MakePackedColor(c), 0x80FF3300u);
}

TEST(ColorUtils, ConvertsToRgbaBytes)
{
    uint8_t bytes[4] = {};
    ColorUtils::ConvertToRGBA(bytes, Color{1.0f, 0.5f, 0.0f, 0.2f});
    EXPECT_EQ(bytes[0], 255);
    EXPECT_EQ(bytes[1], 127);
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(bytes[3], 51);
}

} // namespace
} // namespace zq
