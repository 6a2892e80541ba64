/*
 * Checks pixel format lookup, size calculation and pixel conversion against byte values worked out
 * by hand. The tests build pixels and palettes as byte vectors, pass them through copyPixels or
 * getPixel, and compare the result exactly, with no tolerance even for floats. Formats go in by
 * type, by name or by channel masks, and a default SurfaceFormat with a null pointer stands for
 * "no palette". The conversion cases run as parameterised tests, so a new case is one more row in
 * a table.
 */
#include "gr/SurfaceFormat.h"

#include "gr/GraphicsException.h"
#include "math/half.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{

using gr::SurfaceFormat;
using Bytes = std::vector<std::uint8_t>;

// 1/255 rounded to a float. 255 times this constant comes out slightly above 1, so expected values
// are written as products with it; a plain 1.0f would fail the exact comparison.
const float BYTE_TO_UNIT = 0.003921569f;

// Puts the lowest byte first, so an A8R8G8B8 literal such as 0x80FF0000 is laid out in memory as
// blue 00, green 00, red FF, alpha 80.
Bytes le32(std::uint32_t value)
{
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

// Takes a 32-bit value but keeps just its low 16 bits: 0xF800 becomes the bytes 00, F8.
Bytes le16(std::uint32_t value)
{
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
}

// Copies the floats in the byte order of the machine, four bytes for each component, which is how
// a float pixel lies in memory.
Bytes floats(std::initializer_list<float> values)
{
    Bytes bytes(values.size() * 4);
    std::memcpy(bytes.data(), values.begin(), bytes.size());
    return bytes;
}

// Converts count direct-colour pixels into a buffer prefilled with 0xCD, so that untouched bytes show.
Bytes convert(SurfaceFormat::SurfaceFormatType dst, SurfaceFormat::SurfaceFormatType src, const Bytes& pixels,
              int count, size_t dstBytes)
{
    Bytes out(dstBytes, 0xCD);
    // Calls the overload that takes a pixel count and no pitches, so the pixels are read and
    // written as one packed run. Neither side gets a palette, which rules out conversions that
    // need one.
    SurfaceFormat(dst).copyPixels(out.data(), SurfaceFormat(), nullptr, SurfaceFormat(src), pixels.data(),
                                  SurfaceFormat(), nullptr, count);
    return out;
}

// ---- The type table

TEST(SurfaceFormat, NamesRoundTripForEveryType)
{
    for (int type = 1; type < SurfaceFormat::SURFACE_COUNT; ++type)
    {
        const SurfaceFormat format(static_cast<SurfaceFormat::SurfaceFormatType>(type));
        EXPECT_EQ(SurfaceFormat(format.toString()).type(), type) << format.toString();
    }
    // The unknown type is checked apart from the loop: it has a printable name, but the
    // constructor taking a name refuses that name, so it cannot make the round trip.
    EXPECT_STREQ(SurfaceFormat().toString(), "UNKNOWN");
    EXPECT_STREQ(SurfaceFormat(SurfaceFormat::SURFACE_ETC1_RGB_4BPP).toString(), "ETC1_RGB_4BPP");
}

TEST(SurfaceFormat, RefusesUnknownNames)
{
    // The lower-case entry shows that names are matched case-sensitively, and UNKNOWN is refused
    // although toString returns it.
    for (const char* name : {"UNKNOWN", "a8r8g8b8", "", "RGB8"})
    {
        try
        {
            SurfaceFormat format(name);
            // Reached just when the constructor accepts the name; without this line a missing
            // exception would let the test pass.
            ADD_FAILURE() << name << " gave " << format.toString();
        }
        catch (const gr::GraphicsException& error)
        {
            // Both sides become std::string so that the text is compared and not the pointers. The
            // message has to end with the rejected name unchanged.
            EXPECT_EQ(std::string(error.getMessage().format().c_str()),
                      std::string("Unknown surface format: ") + name);
        }
    }
}

TEST(SurfaceFormat, TypeOutsideTheTableIsUnknown)
{
    // One value below the table and two beyond it. The constructor accepts them without throwing,
    // unlike a bad name, and gives a format equal to the default one, so later queries answer 0.
    for (const int type : {-1, 44, 99})
    {
        const SurfaceFormat format(static_cast<SurfaceFormat::SurfaceFormatType>(type));
        EXPECT_EQ(format, SurfaceFormat());
        EXPECT_STREQ(format.toString(), "UNKNOWN");
        EXPECT_EQ(format.bitsPerPixel(), 0);
        EXPECT_EQ(format.getMemoryUsage(4, 4), 0);
    }
}

TEST(SurfaceFormat, MaskConstructorTakesHighestMatchingType)
{
    // The arguments are bits per pixel, then the red, green, blue and alpha masks. All zeros fit
    // more than one type, and the highest of them wins, so adding a type with the same description
    // at a higher value would change this answer.
    EXPECT_EQ(SurfaceFormat(0, 0, 0, 0, 0).type(), SurfaceFormat::SURFACE_DXT5);
    EXPECT_EQ(SurfaceFormat(16, 0, 0, 0, 0).type(), SurfaceFormat::SURFACE_D16);
    EXPECT_EQ(SurfaceFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000).type(), SurfaceFormat::SURFACE_A8R8G8B8);
    // The masks take 5 + 5 + 5 + 1 bits from the top down, which leaves alpha in the lowest bit.
    EXPECT_EQ(SurfaceFormat(16, 0xF800, 0x07C0, 0x003E, 0x0001).type(), SurfaceFormat::SURFACE_R5G5B5A1);
    // A description that fits no type gives the unknown format and does not throw.
    EXPECT_EQ(SurfaceFormat(32, 0xFF, 0, 0, 0).type(), SurfaceFormat::SURFACE_UNKNOWN);
}

TEST(SurfaceFormat, DescribesChannelsAndAlpha)
{
    const SurfaceFormat rgb565(SurfaceFormat::SURFACE_R5G6B5);
    EXPECT_EQ(rgb565.bitsPerPixel(), 16);
    // Channels are numbered 0 red, 1 green, 2 blue, 3 alpha. Green has mask 0x07E0, that is bits 5
    // to 10, hence the count of 6 below.
    EXPECT_EQ(rgb565.getChannelMask(1), 0x07E0u);
    EXPECT_EQ(rgb565.getChannelBitCount(0), 5);
    EXPECT_EQ(rgb565.getChannelBitCount(1), 6);
    EXPECT_EQ(rgb565.getChannelBitCount(3), 0);
    // Channel 4 lies past alpha and reads as an empty mask.
    EXPECT_EQ(rgb565.getChannelMask(4), 0u);
    // DXT1 has no alpha mask, yet hasAlpha is true for it below, so a zero mask alone does not
    // mean that a format lacks alpha.
    EXPECT_EQ(SurfaceFormat(SurfaceFormat::SURFACE_DXT1).getChannelMask(3), 0u);

    // The answer does not follow from the masks for every format. The compressed ones differ by
    // type, and A32B32G32R32F reports false even though the conversion cases below write its
    // fourth component from alpha.
    const std::pair<SurfaceFormat::SurfaceFormatType, bool> alphas[] = {
        {SurfaceFormat::SURFACE_A8R8G8B8, true},
        {SurfaceFormat::SURFACE_X8R8G8B8, false},
        {SurfaceFormat::SURFACE_A8, true},
        {SurfaceFormat::SURFACE_R5G6B5, false},
        {SurfaceFormat::SURFACE_DXT1, true},
        {SurfaceFormat::SURFACE_DXT5, true},
        {SurfaceFormat::SURFACE_RGBA_PVRTC_GL_2BPP, true},
        {SurfaceFormat::SURFACE_RGB_PVRTC_GL_4BPP, false},
        {SurfaceFormat::SURFACE_ETC1_RGB_4BPP, false},
        {SurfaceFormat::SURFACE_A32B32G32R32F, false},
    };
    for (const auto& [type, alpha] : alphas)
    {
        EXPECT_EQ(SurfaceFormat(type).hasAlpha(), alpha) << SurfaceFormat(type).toString();
    }
    // An index of n bits addresses 2^n entries: 8 bits give 256 and 4 bits give 16. L8 also has 8
    // bits, but they are a brightness and not an index, so it has no entries.
    EXPECT_EQ(SurfaceFormat(SurfaceFormat::SURFACE_P8).paletteEntries(), 256);
    EXPECT_EQ(SurfaceFormat(SurfaceFormat::SURFACE_P4).paletteEntries(), 16);
    EXPECT_EQ(SurfaceFormat(SurfaceFormat::SURFACE_L8).paletteEntries(), 0);
}

// One picture size and the memory it must take; the bytes are the total for the picture, not for a
// row.
struct MemoryCase
{
    SurfaceFormat::SurfaceFormatType type;
    int width;
    int height;
    int bytes;
};

class SurfaceFormatMemory : public testing::TestWithParam<MemoryCase>
{
};

TEST_P(SurfaceFormatMemory, CountsWholeBlocks)
{
    const MemoryCase& c = GetParam();
    EXPECT_EQ(SurfaceFormat(c.type).getMemoryUsage(c.width, c.height), c.bytes);
}

// Compressed sizes round up to whole blocks in each direction. DXT5 at 5 x 4 needs 2 x 1 blocks of
// 16 bytes, 32 in all, and ETC1 at 6 x 8 needs 2 x 2 blocks of 8, also 32. PVRTC has a minimum
// size: 16 x 8 pixels at 2 bits and 8 x 8 at 4 bits both come to 32 bytes, even for a single
// pixel. Uncompressed rows have no padding: R8G8B8 at 3 x 2 is 6 pixels of 3 bytes, 18.
INSTANTIATE_TEST_SUITE_P(SurfaceFormat, SurfaceFormatMemory,
                         testing::Values(MemoryCase{SurfaceFormat::SURFACE_DXT1, 1, 1, 8},
                                         MemoryCase{SurfaceFormat::SURFACE_DXT3, 1, 1, 16},
                                         MemoryCase{SurfaceFormat::SURFACE_DXT5, 5, 4, 32},
                                         MemoryCase{SurfaceFormat::SURFACE_RGB_PVRTC_GL_2BPP, 1, 1, 32},
                                         MemoryCase{SurfaceFormat::SURFACE_RGB_PVRTC_GL_4BPP, 1, 1, 32},
                                         MemoryCase{SurfaceFormat::SURFACE_RGBA_PVRTC_GL_4BPP, 32, 16, 256},
                                         MemoryCase{SurfaceFormat::SURFACE_ETC1_RGB_4BPP, 1, 1, 8},
                                         MemoryCase{SurfaceFormat::SURFACE_ETC1_RGB_4BPP, 6, 8, 32},
                                         MemoryCase{SurfaceFormat::SURFACE_ETC1_RGB_4BPP, 64, 32, 1024},
                                         MemoryCase{SurfaceFormat::SURFACE_P4, 3, 3, 4},
                                         MemoryCase{SurfaceFormat::SURFACE_R8G8B8, 3, 2, 18},
                                         MemoryCase{SurfaceFormat::SURFACE_A32B32G32R32F, 2, 2, 64}));

// ---- Conversion of direct-colour pixels

struct ConversionCase
{
    // The destination stands before the source, in the argument order of convert.
    SurfaceFormat::SurfaceFormatType dst;
    SurfaceFormat::SurfaceFormatType src;
    Bytes pixels;
    // Its length also sets the size of the destination buffer, so it must cover the whole pixel.
    Bytes expected;
};

class SurfaceFormatConversion : public testing::TestWithParam<ConversionCase>
{
};

TEST_P(SurfaceFormatConversion, ConvertsOnePixel)
{
    const ConversionCase& c = GetParam();
    // A destination byte that the conversion leaves out keeps its prefill and shows up as a
    // mismatch.
    EXPECT_EQ(convert(c.dst, c.src, c.pixels, 1, c.expected.size()), c.expected);
}

// Integer channels are shifted, not rescaled. From R5G6B5 white, red 31 << 3 is 0xF8 and green 63
// << 2 is 0xFC, so white does not become 0xFF. Narrowing drops low bits: blue 0xFF becomes 31,
// placed at bit 1 in R5G5B5A1 as 0x3E. With red 0xF800 and alpha 1 that gives 0xF83F. Going from
// float, 0.5 x 255 = 127.5 is cut to 0x7F and 0.25 x 255 = 63.75 to 0x3F.
INSTANTIATE_TEST_SUITE_P(
    SurfaceFormat, SurfaceFormatConversion,
    testing::Values(
        // Channels widen without replication; the missing alpha fills.
        ConversionCase{SurfaceFormat::SURFACE_A8R8G8B8, SurfaceFormat::SURFACE_R5G6B5, le16(0xFFFF),
                       le32(0xFFF8FCF8)},
        ConversionCase{SurfaceFormat::SURFACE_R5G6B5, SurfaceFormat::SURFACE_A8R8G8B8, le32(0x80FF0000),
                       le16(0xF800)},
        // The X byte lies outside every mask and stays set.
        ConversionCase{SurfaceFormat::SURFACE_X8R8G8B8, SurfaceFormat::SURFACE_A8R8G8B8, le32(0x80FF0000),
                       le32(0xFFFF0000)},
        ConversionCase{SurfaceFormat::SURFACE_A8R8G8B8, SurfaceFormat::SURFACE_A8, {0x40}, le32(0x40FFFFFF)},
        ConversionCase{SurfaceFormat::SURFACE_A8B8G8R8, SurfaceFormat::SURFACE_A8R8G8B8, le32(0x12345678),
                       le32(0x12785634)},
        ConversionCase{SurfaceFormat::SURFACE_B8G8R8,
                       SurfaceFormat::SURFACE_R8G8B8,
                       {0x01, 0x02, 0x03},
                       {0x03, 0x02, 0x01}},
        // Channels sharing one mask: blue, written last, decides.
        ConversionCase{SurfaceFormat::SURFACE_L8, SurfaceFormat::SURFACE_A8R8G8B8, le32(0xFF102030), {0x30}},
        ConversionCase{SurfaceFormat::SURFACE_A8R8G8B8, SurfaceFormat::SURFACE_L8, {0x7F}, le32(0xFF7F7F7F)},
        // The top bit of R5G5B5 lies outside every mask.
        ConversionCase{SurfaceFormat::SURFACE_R5G5B5, SurfaceFormat::SURFACE_X8R8G8B8, le32(0x00000000),
                       le16(0x8000)},
        ConversionCase{SurfaceFormat::SURFACE_A8R8G8B8, SurfaceFormat::SURFACE_A4R4G4B4, le16(0xF0A5),
                       le32(0xF000A050)},
        ConversionCase{SurfaceFormat::SURFACE_R5G5B5A1, SurfaceFormat::SURFACE_A8R8G8B8, le32(0x80FF00FF),
                       le16(0xF83F)},
        ConversionCase{
            SurfaceFormat::SURFACE_A8R8G8B8, SurfaceFormat::SURFACE_R3G3B2, {0xE3}, le32(0xFFE000C0)},
        // Depth formats have no colour bits: every channel of the destination fills.
        ConversionCase{SurfaceFormat::SURFACE_A8R8G8B8, SurfaceFormat::SURFACE_D16, le16(0x1234),
                       le32(0xFFFFFFFF)},
        // Integer to float: 8-bit values times 1/255; no alpha in the source reads 0.
        ConversionCase{SurfaceFormat::SURFACE_A32B32G32R32F, SurfaceFormat::SURFACE_A8R8G8B8,
                       le32(0xFF102030),
                       floats({16 * BYTE_TO_UNIT, 32 * BYTE_TO_UNIT, 48 * BYTE_TO_UNIT, 255 * BYTE_TO_UNIT})},
        ConversionCase{SurfaceFormat::SURFACE_A32B32G32R32F, SurfaceFormat::SURFACE_R5G6B5, le16(0xFFFF),
                       floats({248 * BYTE_TO_UNIT, 252 * BYTE_TO_UNIT, 248 * BYTE_TO_UNIT, 0.0f})},
        ConversionCase{SurfaceFormat::SURFACE_G16R16F,
                       SurfaceFormat::SURFACE_A8R8G8B8,
                       le32(0xFFFF0000),
                       {0x00, 0x3C, 0x00, 0x00}},
        // Float to integer: clamped, scaled by 255 and truncated; NaN reads as 0.
        ConversionCase{SurfaceFormat::SURFACE_A8R8G8B8, SurfaceFormat::SURFACE_A32B32G32R32F,
                       floats({2.0f, -1.0f, 0.5f, std::nanf("")}), le32(0x00FF007F)},
        // Missing float colour components write 0, a missing alpha full.
        ConversionCase{SurfaceFormat::SURFACE_A8R8G8B8, SurfaceFormat::SURFACE_R32F, floats({0.25f}),
                       le32(0xFF3F0000)},
        ConversionCase{SurfaceFormat::SURFACE_A32B32G32R32F,
                       SurfaceFormat::SURFACE_R16F,
                       {0x00, 0x38},
                       floats({0.5f, 0.0f, 0.0f, 1.0f})}));

TEST(SurfaceFormat, CopiesSameTypeInWholeBytes)
{
    // Three pixels are 12 bits, so the copy rounds up to 2 bytes and the spare nibble of the
    // second byte comes along.
    const Bytes nibbles = {0x12, 0x34};
    // Three four-bit pixels take two bytes.
    EXPECT_EQ(convert(SurfaceFormat::SURFACE_P4, SurfaceFormat::SURFACE_P4, nibbles, 3, 3),
              (Bytes{0x12, 0x34, 0xCD}));
    // Two pixels of 3 bytes fill 6; the seventh byte shows that nothing is written past them.
    EXPECT_EQ(convert(SurfaceFormat::SURFACE_R8G8B8, SurfaceFormat::SURFACE_R8G8B8, {1, 2, 3, 4, 5, 6}, 2, 7),
              (Bytes{1, 2, 3, 4, 5, 6, 0xCD}));
}

TEST(SurfaceFormat, LeavesBlockCompressedConversionsUndone)
{
    // The overload with a pixel count has no picture size to lay blocks out with. It returns
    // without an error and leaves the destination as it was, for a compressed format on either
    // side.
    EXPECT_EQ(convert(SurfaceFormat::SURFACE_DXT1, SurfaceFormat::SURFACE_A8R8G8B8, le32(0xFFFFFFFF), 1, 4),
              Bytes(4, 0xCD));
    EXPECT_EQ(
        convert(SurfaceFormat::SURFACE_A8R8G8B8, SurfaceFormat::SURFACE_ETC1_RGB_4BPP, Bytes(8, 0), 1, 4),
        Bytes(4, 0xCD));
    // Not a compressed case: a count of 0 writes nothing either.
    EXPECT_EQ(convert(SurfaceFormat::SURFACE_A8R8G8B8, SurfaceFormat::SURFACE_A8R8G8B8, le32(1), 0, 4),
              Bytes(4, 0xCD));
}

TEST(SurfaceFormat, ConvertsRectangleRowByRow)
{
    // Two rows of two R5G6B5 pixels, each row followed by two bytes of padding.
    const Bytes src = {0x1F, 0x00, 0xE0, 0x07, 0xAA, 0xAA, 0x00, 0xF8, 0xFF, 0xFF, 0xAA, 0xAA};
    // Two rows of 10 bytes: two pixels of 4 bytes and 2 bytes of padding. The second row therefore
    // starts at byte 10, so a row need not begin on a multiple of 4.
    Bytes dst(20, 0xCD);
    // The pitches, 10 and 6, are distances in bytes between row starts, not pixel counts.
    SurfaceFormat(SurfaceFormat::SURFACE_A8R8G8B8)
        .copyPixels(dst.data(), 10, SurfaceFormat(), nullptr, SurfaceFormat(SurfaceFormat::SURFACE_R5G6B5),
                    src.data(), 6, SurfaceFormat(), nullptr, 2, 2);
    Bytes expected;
    // First row: 0x001F is blue 31, widened to 0xF8, and 0x07E0 is green 63, widened to 0xFC.
    // Alpha is missing in the source and fills with 0xFF.
    for (const std::uint32_t pixel : {0xFF0000F8u, 0xFF00FC00u})
    {
        const Bytes b = le32(pixel);
        expected.insert(expected.end(), b.begin(), b.end());
    }
    // The padding after a row must keep its prefill, and the 0xAA padding of the source must not
    // turn up as a pixel.
    expected.insert(expected.end(), {0xCD, 0xCD});
    for (const std::uint32_t pixel : {0xFFF80000u, 0xFFF8FCF8u})
    {
        const Bytes b = le32(pixel);
        expected.insert(expected.end(), b.begin(), b.end());
    }
    expected.insert(expected.end(), {0xCD, 0xCD});
    EXPECT_EQ(dst, expected);
}

// ---- Paletted pixels

// A palette of A8R8G8B8 entries; entries not given are opaque black.
Bytes palette(int entries, std::initializer_list<std::pair<int, std::uint32_t>> colors)
{
    // The black filler takes part in nearest-colour searches like any other entry, so test colours
    // must lie nearer to their intended entry than to black.
    Bytes bytes;
    for (int i = 0; i < entries; ++i)
    {
        const Bytes b = le32(0xFF000000);
        bytes.insert(bytes.end(), b.begin(), b.end());
    }
    for (const auto& [index, color] : colors)
    {
        const Bytes b = le32(color);
        // An entry takes 4 bytes, so index 5 starts at byte 20. The index is not checked and must
        // be below entries.
        std::copy(b.begin(), b.end(), bytes.begin() + 4 * index);
    }
    return bytes;
}

TEST(SurfaceFormat, WritesFourBitPixelsLowNibbleFirstAndReadsHighNibbleFirst)
{
    const SurfaceFormat argb(SurfaceFormat::SURFACE_A8R8G8B8);
    const Bytes srcPalette = palette(256, {{1, 0xFF00FF00}, {2, 0xFF0000FF}});
    const Bytes dstPalette = palette(16, {{5, 0xFF00FF00}, {9, 0xFF0000FF}});
    const Bytes indices = {1, 2};
    // One byte holds both four-bit pixels.
    std::uint8_t packed = 0;
    // Index numbers do not carry over between palettes: each source index is looked up as a
    // colour, and that colour is then searched for in the destination palette.
    SurfaceFormat(SurfaceFormat::SURFACE_P4)
        .copyPixels(&packed, argb, dstPalette.data(), SurfaceFormat(SurfaceFormat::SURFACE_P8),
                    indices.data(), argb, srcPalette.data(), 2);
    // Green, source index 1, is entry 5 here and goes into the low nibble; blue, source index 2,
    // is entry 9 and goes into the high nibble.
    EXPECT_EQ(packed, 0x95);

    Bytes colors(8);
    argb.copyPixels(colors.data(), SurfaceFormat(), nullptr, SurfaceFormat(SurfaceFormat::SURFACE_P4),
                    &packed, argb, dstPalette.data(), 2);
    // Reading 0x95 starts at the high nibble, so entry 9, blue, comes out first and entry 5,
    // green, second: the reverse of the order in which they were written.
    Bytes expected = le32(0xFF0000FF);
    const Bytes second = le32(0xFF00FF00);
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(colors, expected);
}

TEST(SurfaceFormat, NearestPaletteEntryPrefersLowerIndexOnTies)
{
    const SurfaceFormat argb(SurfaceFormat::SURFACE_A8R8G8B8);
    // Two pairs of equal colours, so that the index alone can tell which of them was chosen.
    const Bytes entries = palette(256, {{3, 0xFF808080}, {7, 0xFF808080}, {9, 0xFF000010}, {12, 0xFF000010}});
    const Bytes colors = []
    {
        Bytes b = le32(0xFF808080);
        // Blue 0x12 matches no entry exactly: it is 2 away from 0x10 and 18 away from black.
        const Bytes near = le32(0xFF000012);
        b.insert(b.end(), near.begin(), near.end());
        return b;
    }();
    Bytes indices(2, 0xCD);
    SurfaceFormat(SurfaceFormat::SURFACE_P8)
        .copyPixels(indices.data(), argb, entries.data(), argb, colors.data(), SurfaceFormat(), nullptr, 2);
    // The exact match 3 ends the search; 9 and 12 are equally near to the second colour, and both
    // nearer than the black entries.
    EXPECT_EQ(indices, (Bytes{3, 9}));
}

TEST(SurfaceFormat, ReadsPaletteEntriesInThePaletteFormat)
{
    // Three R5G6B5 entries of 2 bytes: 0 black, 1 blue 0x001F, 2 green 0x07E0. The palette is
    // shorter than the 256 entries of P8, so the indices must stay below 3.
    const Bytes entries = {0x00, 0x00, 0x1F, 0x00, 0xE0, 0x07};
    const Bytes indices = {2, 1};
    Bytes out(8);
    SurfaceFormat(SurfaceFormat::SURFACE_A8R8G8B8)
        .copyPixels(out.data(), SurfaceFormat(), nullptr, SurfaceFormat(SurfaceFormat::SURFACE_P8),
                    indices.data(), SurfaceFormat(SurfaceFormat::SURFACE_R5G6B5), entries.data(), 2);
    // Palette colours widen like direct ones: green 63 becomes 0xFC, blue 31 becomes 0xF8, and the
    // missing alpha fills.
    Bytes expected = le32(0xFF00FC00);
    const Bytes second = le32(0xFF0000F8);
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(out, expected);
}

TEST(SurfaceFormat, GetsPixelAsUnitFloats)
{
    const Bytes pixels = {0x12, 0x34};
    // Entries 1 to 4 match the four nibbles of the two bytes and differ in colour, so reading the
    // wrong nibble gives a wrong channel.
    const Bytes entries = palette(16, {{1, 0xFF00FF00}, {2, 0x80FF0000}, {3, 0xFF0000FF}, {4, 0xFFFFFFFF}});
    float rgba[4];
    // (1, 0) of a P4 picture is the low nibble of its first byte.
    SurfaceFormat(SurfaceFormat::SURFACE_P4)
        .getPixel(1, 0, pixels.data(), 1, SurfaceFormat(SurfaceFormat::SURFACE_A8R8G8B8), entries.data(),
                  rgba);
    // The low nibble of 0x12 is 2, whose entry 0x80FF0000 has full red and alpha 128.
    EXPECT_EQ(rgba[0], 255 * BYTE_TO_UNIT);
    EXPECT_EQ(rgba[1], 0.0f);
    EXPECT_EQ(rgba[3], 128 * BYTE_TO_UNIT);
    // With a pitch of 1 byte, row 1 starts at 0x34, and x = 0 takes its high nibble, 3, which is
    // blue.
    SurfaceFormat(SurfaceFormat::SURFACE_P4)
        .getPixel(0, 1, pixels.data(), 1, SurfaceFormat(SurfaceFormat::SURFACE_A8R8G8B8), entries.data(),
                  rgba);
    EXPECT_EQ(rgba[2], 255 * BYTE_TO_UNIT);
    // Red was full after the previous call, so this also shows that a zero channel is written and
    // not skipped.
    EXPECT_EQ(rgba[0], 0.0f);

    const Bytes rgb = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60};
    SurfaceFormat(SurfaceFormat::SURFACE_B8G8R8)
        .getPixel(1, 0, rgb.data(), 6, SurfaceFormat(), nullptr, rgba);
    // Pixel 1 starts at byte 3, and B8G8R8 keeps red in the lowest byte, so the bytes 40, 50, 60
    // read as red, green, blue.
    EXPECT_EQ(rgba[0], 0x40 * BYTE_TO_UNIT);
    EXPECT_EQ(rgba[1], 0x50 * BYTE_TO_UNIT);
    EXPECT_EQ(rgba[2], 0x60 * BYTE_TO_UNIT);
    // A missing alpha reads as full here, whereas copying R5G6B5 to A32B32G32R32F above gives 0.
    EXPECT_EQ(rgba[3], 255 * BYTE_TO_UNIT);
}

} // namespace
