/*
 * Checks how a vertex layout adds up its size, spells its name and keeps one format per data type,
 * and how elements convert between packed bytes and float4. The layout tests chain add calls on a
 * VertexFormat and read the result back. The parameterized test sends each ElementCase through
 * setData and then getData, with u16 spelling expected words as bytes. The copyData and getBound
 * tests need no format object: they use static calls on raw arrays, often with outputs preset to
 * odd values so that an untouched one shows.
 */
#include "gr/VertexFormat.h"

#include "MathPrinters.h"
#include "math/half.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

namespace
{

using gr::VertexFormat;
using Bytes = std::vector<std::uint8_t>;

// Position, colour and texture coordinate take 12, 4 and 8 bytes, 24 together. It returns a new
// object, so a test can change one copy and compare it with another.
VertexFormat spriteFormat()
{
    VertexFormat format;
    format.addPosition(VertexFormat::DF_V3_32)
        .addDiffuse(VertexFormat::DF_V4_8)
        .addTextureCoordinate(VertexFormat::DF_V2_32);
    return format;
}

TEST(VertexFormat, DefaultIsEmpty)
{
    const VertexFormat format;
    EXPECT_EQ(format.vertexSize(), 0);
    EXPECT_EQ(format.textureCoordinates(), 0);
    // An alignment of 1 is neutral: rounding up to a multiple of 1 changes no size.
    EXPECT_EQ(format.align(), 1);
    EXPECT_EQ(format.alignEach(), 1);
    EXPECT_STREQ(format.toString().c_str(), "()");
}

TEST(VertexFormat, SizesAndNamesSpriteVertex)
{
    VertexFormat format = spriteFormat();
    EXPECT_EQ(format.vertexSize(), 24);
    EXPECT_STREQ(format.toString().c_str(), "(DT_POSITION=V3_32, DT_DIFFUSE=V4_8, DT_TEX0=V2_32)");
    format.setAlignEach(4);
    // 12, 4 and 8 are already multiples of 4, so aligning the items adds no padding.
    EXPECT_EQ(format.vertexSize(), 24);

    // A three-byte colour takes four bytes with items aligned to 4.
    format.addDiffuse(VertexFormat::DF_V3_8);
    // A data type has one slot, so this colour replaces the first one. The sum is 12 + 4 + 8; a
    // second colour beside the first would give 28.
    EXPECT_EQ(format.vertexSize(), 24);
    format.setAlignEach(1);
    // Packed items give 12 + 3 + 8 = 23.
    EXPECT_EQ(format.vertexSize(), 23);
    format.setAlign(16);
    // This alignment rounds the whole vertex, not its items: 23 goes up to 32, the next multiple
    // of 16.
    EXPECT_EQ(format.vertexSize(), 32);
}

TEST(VertexFormat, AddsConsecutiveTextureCoordinateSets)
{
    VertexFormat format;
    for (int i = 0; i < 5; ++i)
    {
        // The fifth set has a different format so that a wrong overwrite would show: with four
        // sets present the call must change nothing, and set 3 stays V2_32.
        format.addTextureCoordinate(i < 4 ? VertexFormat::DF_V2_32 : VertexFormat::DF_V4_32);
    }
    EXPECT_EQ(format.textureCoordinates(), 4);
    EXPECT_EQ(format.getTextureCoordinateFormat(3), VertexFormat::DF_V2_32);
    EXPECT_EQ(format.getTextureCoordinateFormat(4), VertexFormat::DF_NONE);

    VertexFormat gap;
    gap.setDataFormat(VertexFormat::DT_TEX1, VertexFormat::DF_V2_16);
    // Counting stops at the first missing set, so a lone DT_TEX1 counts as none. Adding then fills
    // the free DT_TEX0, and both sets count.
    EXPECT_EQ(gap.textureCoordinates(), 0);
    gap.addTextureCoordinate(VertexFormat::DF_V2_16F);
    EXPECT_EQ(gap.getDataFormat(VertexFormat::DT_TEX0), VertexFormat::DF_V2_16F);
    EXPECT_EQ(gap.textureCoordinates(), 2);
}

TEST(VertexFormat, KeepsEveryDataFormatOfEveryType)
{
    VertexFormat format;
    format.addPosition(VertexFormat::DF_V3_32).addTransformedPosition(VertexFormat::DF_V4_16F);
    format.addWeights(VertexFormat::DF_V4_8, VertexFormat::DF_V4_5).addTangent(VertexFormat::DF_S_8);
    EXPECT_EQ(format.getDataFormat(VertexFormat::DT_POSITION), VertexFormat::DF_V3_32);
    EXPECT_EQ(format.getDataFormat(VertexFormat::DT_POSITIONT), VertexFormat::DF_V4_16F);
    EXPECT_EQ(format.getDataFormat(VertexFormat::DT_BONEWEIGHTS), VertexFormat::DF_V4_8);
    EXPECT_EQ(format.getDataFormat(VertexFormat::DT_BONEINDICES), VertexFormat::DF_V4_5);
    EXPECT_EQ(format.getDataFormat(VertexFormat::DT_TANGENT), VertexFormat::DF_S_8);
    // Storing DF_NONE removes the position and must leave the neighbouring slots as they were.
    format.addPosition(VertexFormat::DF_NONE);
    EXPECT_EQ(format.getDataFormat(VertexFormat::DT_POSITIONT), VertexFormat::DF_V4_16F);
    // Each value below DF_COUNT goes through the same slot in turn, so bits left over from the
    // previous format would show up here.
    for (int f = 0; f < VertexFormat::DF_COUNT; ++f)
    {
        format.addNormal(static_cast<VertexFormat::DataFormat>(f));
        EXPECT_EQ(format.getDataFormat(VertexFormat::DT_NORMAL), f);
    }
}

TEST(VertexFormat, EqualityIgnoresAlignments)
{
    VertexFormat aligned = spriteFormat();
    aligned.setAlign(8);
    aligned.setAlignEach(4);
    EXPECT_EQ(aligned, spriteFormat());
    aligned.addNormal(VertexFormat::DF_V3_32);
    EXPECT_NE(aligned, spriteFormat());
}

TEST(VertexFormat, ParsesAndSizesNames)
{
    EXPECT_EQ(VertexFormat::toDataFormat("V3_32"), 7);
    // Names match by exact case: the lower-case spelling is not found and gives 17 instead of 7.
    // The same holds for the data types below, 12 instead of 9.
    EXPECT_EQ(VertexFormat::toDataFormat("v3_32"), 17);
    EXPECT_EQ(VertexFormat::toDataType("DT_TEX2"), 9);
    EXPECT_EQ(VertexFormat::toDataType("DT_tex2"), 12);
    EXPECT_STREQ(VertexFormat::toString(VertexFormat::DF_V4_16F), "V4_16F");
    EXPECT_STREQ(VertexFormat::toString(VertexFormat::DT_TANGENT), "DT_TANGENT");
    EXPECT_EQ(VertexFormat::getDataSize(VertexFormat::DF_V4_5), 2);
    EXPECT_EQ(VertexFormat::getDataDim(VertexFormat::DF_V4_5), 4);
    EXPECT_EQ(VertexFormat::getDataSize(VertexFormat::DF_COUNT), 0);
    // A value outside the enumeration must give 0 and not index past a table.
    EXPECT_EQ(VertexFormat::getDataDim(static_cast<VertexFormat::DataFormat>(40)), 0);
    EXPECT_EQ(VertexFormat::getDataSize(VertexFormat::DF_V3_8, 3), 12);
    // Three 16-bit components take 6 bytes, rounded up to 8.
    EXPECT_EQ(VertexFormat::getDataSizeAligned(VertexFormat::DF_V3_16, 4), 8);
}

// ---- Element conversion

Bytes u16(std::initializer_list<std::uint16_t> words)
{
    // The low byte goes first, so 0x843F becomes 3F 84, the order a little-endian machine keeps in
    // memory.
    Bytes bytes;
    for (const std::uint16_t w : words)
    {
        bytes.push_back(static_cast<std::uint8_t>(w));
        bytes.push_back(static_cast<std::uint8_t>(w >> 8));
    }
    return bytes;
}

// One conversion: the value given to setData, the exact bytes it must leave, and what getData
// makes of them. The two values differ where the format drops components, wraps or changes sign.
struct ElementCase
{
    VertexFormat::DataFormat format;
    math::float4 written;
    Bytes stored;
    math::float4 read;
};

class VertexFormatElement : public testing::TestWithParam<ElementCase>
{
};

// Integer formats are written as unsigned but read as signed, so a round trip is not the identity.
// For V4_8, 255 is stored as FF and comes back as -1, and 128 as 80, which comes back as -128. The
// extra 0xCD byte behind the element catches a write past its size, and also gives DF_NONE a valid
// pointer.
TEST_P(VertexFormatElement, WritesUnsignedAndReadsSigned)
{
    const ElementCase& c = GetParam();
    Bytes element(c.stored.size() + 1, 0xCD);
    VertexFormat::setData(c.format, element.data(), c.written);
    EXPECT_EQ(Bytes(element.begin(), element.end() - 1), c.stored);
    EXPECT_EQ(element.back(), 0xCD);
    // The nines tell untouched components from zeroed ones: a format with fewer than four
    // components sets the rest to 0, while DF_NONE leaves the nines.
    math::float4 read(9, 9, 9, 9);
    VertexFormat::getData(c.format, element.data(), &read);
    EXPECT_EQ(read, c.read);
}

// Integers lose their fraction and wrap: 70000 - 65536 = 4464, and 40000 reads back as 40000 -
// 65536 = -25536. V4_5 packs 5, 5, 5 and 1 bits from the low end: 31 fills 0x001F, 1 adds 0x0020,
// 33 keeps its low five bits and adds 0x0400, and 2 sets the top bit, giving 0x843F. There -1
// stores 31, unlike the wider integer formats, where negatives store 0.
INSTANTIATE_TEST_SUITE_P(
    VertexFormat, VertexFormatElement,
    testing::Values(
        ElementCase{VertexFormat::DF_V4_8, {255, 128, 0, 255}, {0xFF, 0x80, 0x00, 0xFF}, {-1, -128, 0, -1}},
        // No clamping: 300 keeps its low byte; negative values store 0.
        ElementCase{VertexFormat::DF_V2_8, {300, -7, 5, 5}, {0x2C, 0x00}, {44, 0, 0, 0}},
        ElementCase{VertexFormat::DF_S_16, {70000, 1, 1, 1}, u16({4464}), {4464, 0, 0, 0}},
        ElementCase{VertexFormat::DF_S_16, {-5, 1, 1, 1}, u16({0}), {0, 0, 0, 0}},
        ElementCase{
            VertexFormat::DF_V3_16, {40000, 2.9f, 1e20f, 1}, u16({40000, 2, 65535}), {-25536, 2, -1, 0}},
        ElementCase{VertexFormat::DF_V4_5, {31, 1, 33, 2}, u16({0x843F}), {31, 1, 1, 1}},
        ElementCase{VertexFormat::DF_V4_5, {-1, 0, 0, 0.5f}, u16({0x001F}), {31, 0, 0, 0}},
        ElementCase{
            VertexFormat::DF_V3_16F, {1, -2, 0.5f, 7}, u16({0x3C00, 0xC000, 0x3800}), {1, -2, 0.5f, 0}},
        ElementCase{VertexFormat::DF_V2_32,
                    {1.5f, -2.5f, 3, 4},
                    {0, 0, 0xC0, 0x3F, 0, 0, 0x20, 0xC0},
                    {1.5f, -2.5f, 0, 0}},
        ElementCase{VertexFormat::DF_NONE, {1, 2, 3, 4}, {}, {9, 9, 9, 9}}));

TEST(VertexFormat, CopiesRunsBetweenLayouts)
{
    const float positions[] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Identical layouts and pitches: one block copy.
    float same[8] = {};
    VertexFormat::copyData(same, 16, VertexFormat::DF_V4_32, positions, 16, VertexFormat::DF_V4_32, 2);
    EXPECT_EQ(std::memcmp(same, positions, sizeof(same)), 0);

    // Identical layouts, wider destination pitch: element by element.
    float spaced[12];
    std::fill(std::begin(spaced), std::end(spaced), -1.0f);
    VertexFormat::copyData(spaced, 24, VertexFormat::DF_V4_32, positions, 16, VertexFormat::DF_V4_32, 2);
    // Pitches count bytes: 24 bytes are 6 floats, so the second element starts at index 6, and
    // indices 4 and 5 are a gap that must keep its -1.
    EXPECT_EQ(spaced[4], -1.0f);
    EXPECT_EQ(spaced[6], 5.0f);
    EXPECT_EQ(spaced[9], 8.0f);

    // Different layouts convert; no count copies nothing.
    Bytes colors(8, 0xCD);
    VertexFormat::copyData(colors.data(), 4, VertexFormat::DF_V4_8, positions, 16, VertexFormat::DF_V4_32, 2);
    EXPECT_EQ(colors, (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
    VertexFormat::copyData(colors.data(), 4, VertexFormat::DF_V4_8, positions, 16, VertexFormat::DF_V4_32, 0);
    EXPECT_EQ(colors[0], 1);

    // Scale and bias apply component by component.
    float scaled[4];
    VertexFormat::copyData(scaled, 16, VertexFormat::DF_V4_32, positions, 8, VertexFormat::DF_V2_32,
                           math::float4(2, 3, 4, 5), math::float4(1, 1, 1, 1), 1);
    // The two missing source components count as 0 before scaling: 1 * 2 + 1 = 3, 2 * 3 + 1 = 7, 0
    // * 4 + 1 = 1 and 0 * 5 + 1 = 1.
    EXPECT_EQ(math::float4(scaled[0], scaled[1], scaled[2], scaled[3]), math::float4(3, 7, 1, 1));
}

TEST(VertexFormat, BoundsPackedPositions)
{
    math::float4 low(9, 9, 9, 9);
    math::float4 high(9, 9, 9, 9);
    float radius = 9;
    const float one[] = {1, 2, 3};
    // The float4 holds the scale in x and the offset in y, z and w, so (1, 0, 0, 0) changes
    // nothing. A single point is its own box with radius 0.
    VertexFormat::getBound(one, VertexFormat::DF_V3_32, 1, math::float4(1, 0, 0, 0), &low, &high, &radius);
    EXPECT_EQ(low, math::float4(1, 2, 3, 0));
    EXPECT_EQ(high, math::float4(1, 2, 3, 0));
    EXPECT_EQ(radius, 0.0f);

    // Integer positions scaled by 0.5 and moved by (10, 20, 30): a box from (9, 20, 30) to (11, 22, 30).
    const std::int16_t words[] = {-2, 0, 0, 2, 4, 0};
    VertexFormat::getBound(words, VertexFormat::DF_V3_16, 2, math::float4(0.5f, 10, 20, 30), &low, &high,
                           &radius);
    EXPECT_EQ(low, math::float4(9, 20, 30, 0));
    EXPECT_EQ(high, math::float4(11, 22, 30, 0));
    // The points are (9, 20, 30) and (11, 22, 30), each (1, 1, 0) away from the middle of the box,
    // hence the root of 2.
    EXPECT_FLOAT_EQ(radius, std::sqrt(2.0f));

    // These half floats are x = 1 and x = -1, so the box reaches 1 to either side of its middle.
    const std::uint16_t halves[] = {0x3C00, 0, 0, 0xBC00, 0, 0};
    VertexFormat::getBound(halves, VertexFormat::DF_V3_16F, 2, math::float4(1, 0, 0, 0), &low, &high,
                           &radius);
    EXPECT_EQ(low, math::float4(-1, 0, 0, 0));
    EXPECT_EQ(radius, 1.0f);

    // No points still write the outputs, as zeros, so a caller never sees stale bounds.
    VertexFormat::getBound(one, VertexFormat::DF_V3_32, 0, math::float4(1, 0, 0, 0), &low, &high, &radius);
    EXPECT_EQ(high, math::float4(0, 0, 0, 0));
    EXPECT_EQ(radius, 0.0f);

    low = math::float4(9, 9, 9, 9);
    // A four-component position is not accepted, and the box keeps what the caller put there.
    VertexFormat::getBound(one, VertexFormat::DF_V4_32, 1, math::float4(1, 0, 0, 0), &low, &high, &radius);
    EXPECT_EQ(low, math::float4(9, 9, 9, 9));
}

} // namespace
