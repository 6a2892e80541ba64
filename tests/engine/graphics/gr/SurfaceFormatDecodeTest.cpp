// Expansion of block-compressed pixels: DXT blocks worked out by hand, ETC1 compared with the GL driver.
#include "gr/SurfaceFormat.h"

#include "support/GlesContext.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace
{

using gr::SurfaceFormat;
using Bytes = std::vector<std::uint8_t>;
using Texels = std::vector<std::uint32_t>;

// A width x height picture expanded to A8R8G8B8 texels, row after row.
Texels decode(SurfaceFormat::SurfaceFormatType type, const Bytes& data, int srcPitch, int width, int height)
{
    Texels texels(static_cast<size_t>(width) * height, 0xCDCDCDCDu);
    SurfaceFormat(SurfaceFormat::SURFACE_A8R8G8B8)
        .copyPixels(texels.data(), width * 4, SurfaceFormat(), nullptr, SurfaceFormat(type), data.data(),
                    srcPitch, SurfaceFormat(), nullptr, width, height);
    return texels;
}

Texels rowOf(const Texels& texels, int width, int y)
{
    return Texels(texels.begin() + y * width, texels.begin() + (y + 1) * width);
}

// A DXT colour block with the four index rows given as bytes.
Bytes colorBlock(std::uint16_t c0, std::uint16_t c1, std::array<std::uint8_t, 4> rows)
{
    return {static_cast<std::uint8_t>(c0),
            static_cast<std::uint8_t>(c0 >> 8),
            static_cast<std::uint8_t>(c1),
            static_cast<std::uint8_t>(c1 >> 8),
            rows[0],
            rows[1],
            rows[2],
            rows[3]};
}

// Pixel x of a row takes index x (0xE4), its mirror (0x1B), all 2 (0xAA) or all 3 (0xFF).
const std::array<std::uint8_t, 4> INDEX_ROWS = {0xE4, 0x1B, 0xAA, 0xFF};

TEST(SurfaceFormatDecode, Dxt1FourColourBlock)
{
    // Red and blue ends: the two thirds lie between them, all opaque.
    const Texels texels =
        decode(SurfaceFormat::SURFACE_DXT1, colorBlock(0xF800, 0x001F, INDEX_ROWS), 8, 4, 4);
    EXPECT_EQ(rowOf(texels, 4, 0), (Texels{0xFFFF0000, 0xFF0000FF, 0xFFAA0055, 0xFF5500AA}));
    EXPECT_EQ(rowOf(texels, 4, 1), (Texels{0xFF5500AA, 0xFFAA0055, 0xFF0000FF, 0xFFFF0000}));
    EXPECT_EQ(rowOf(texels, 4, 3), Texels(4, 0xFF5500AA));
}

TEST(SurfaceFormatDecode, Dxt1ThreeColourBlockHasTransparentBlack)
{
    // c0 < c1: colour 2 is the rounded-down mean and colour 3 transparent black.
    Texels texels = decode(SurfaceFormat::SURFACE_DXT1, colorBlock(0x001F, 0xF800, INDEX_ROWS), 8, 4, 4);
    EXPECT_EQ(rowOf(texels, 4, 0), (Texels{0xFF0000FF, 0xFFFF0000, 0xFF7F007F, 0x00000000}));
    // c0 = c1 takes the same mode; 16 of 31 widens to 131 and 32 of 63 to 129.
    texels = decode(SurfaceFormat::SURFACE_DXT1, colorBlock(0x8410, 0x8410, INDEX_ROWS), 8, 4, 4);
    EXPECT_EQ(rowOf(texels, 4, 0), (Texels{0xFF838183, 0xFF838183, 0xFF838183, 0x00000000}));
}

TEST(SurfaceFormatDecode, Dxt3TakesFourBitAlphaRows)
{
    Bytes block = {0x50, 0xFA, 0x00, 0x00, 0xFF, 0xFF, 0x0F, 0x00};
    const Bytes colors = colorBlock(0xFFFF, 0x0000, {0, 0, 0, 0});
    block.insert(block.end(), colors.begin(), colors.end());
    const Texels texels = decode(SurfaceFormat::SURFACE_DXT3, block, 16, 4, 4);
    EXPECT_EQ(rowOf(texels, 4, 0), (Texels{0x00FFFFFF, 0x55FFFFFF, 0xAAFFFFFF, 0xFFFFFFFF}));
    EXPECT_EQ(rowOf(texels, 4, 2), Texels(4, 0xFFFFFFFF));
    EXPECT_EQ(rowOf(texels, 4, 3), (Texels{0xFFFFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF}));
}

TEST(SurfaceFormatDecode, Dxt5InterpolatesEightOrSixAlphas)
{
    // Indices 0 to 7 over the first two rows: 0 | 1 << 3 | 2 << 6 | ... | 7 << 21.
    const Bytes indices = {0x88, 0xC6, 0xFA, 0x00, 0x00, 0x00};
    const Bytes colors = colorBlock(0x0000, 0x0000, {0, 0, 0, 0});
    Bytes eight = {255, 0};
    eight.insert(eight.end(), indices.begin(), indices.end());
    eight.insert(eight.end(), colors.begin(), colors.end());
    Texels texels = decode(SurfaceFormat::SURFACE_DXT5, eight, 16, 4, 4);
    EXPECT_EQ(rowOf(texels, 4, 0), (Texels{0xFF000000, 0x00000000, 0xDB000000, 0xB6000000}));
    EXPECT_EQ(rowOf(texels, 4, 1), (Texels{0x92000000, 0x6D000000, 0x49000000, 0x24000000}));
    EXPECT_EQ(rowOf(texels, 4, 2), Texels(4, 0xFF000000));

    Bytes six = {0, 255};
    six.insert(six.end(), indices.begin(), indices.end());
    six.insert(six.end(), colors.begin(), colors.end());
    texels = decode(SurfaceFormat::SURFACE_DXT5, six, 16, 4, 4);
    EXPECT_EQ(rowOf(texels, 4, 0), (Texels{0x00000000, 0xFF000000, 0x33000000, 0x66000000}));
    EXPECT_EQ(rowOf(texels, 4, 1), (Texels{0x99000000, 0xCC000000, 0x00000000, 0xFF000000}));
}

TEST(SurfaceFormatDecode, DxtBlocksFollowTheSourcePitch)
{
    // Two blocks side by side, a row of blocks taking 24 bytes: the third block is padding.
    Bytes data = colorBlock(0xF800, 0xF800, {0, 0, 0, 0});
    const Bytes blue = colorBlock(0x001F, 0x001F, {0, 0, 0, 0});
    data.insert(data.end(), blue.begin(), blue.end());
    data.insert(data.end(), 8, 0xEE);
    const Bytes green = colorBlock(0x07E0, 0x07E0, {0, 0, 0, 0});
    data.insert(data.end(), green.begin(), green.end());
    data.insert(data.end(), 16, 0xEE);
    // Five columns and five rows reach into the second block column and row; the destination converts.
    std::vector<std::uint16_t> out(25, 0xCDCD);
    SurfaceFormat(SurfaceFormat::SURFACE_R5G6B5)
        .copyPixels(out.data(), 10, SurfaceFormat(), nullptr, SurfaceFormat(SurfaceFormat::SURFACE_DXT1),
                    data.data(), 24, SurfaceFormat(), nullptr, 5, 5);
    EXPECT_EQ(out[0], 0xF800);
    EXPECT_EQ(out[4], 0x001F);
    EXPECT_EQ(out[3 * 5 + 4], 0x001F);
    EXPECT_EQ(out[4 * 5 + 0], 0x07E0);
    // The block of the second column and row is the first padding block.
    EXPECT_EQ(out[4 * 5 + 4], 0xEEEE);
}

TEST(SurfaceFormatDecode, RefusesDestinationsBelowOneByteAndPvrtc)
{
    const Bytes block = colorBlock(0xF800, 0x001F, INDEX_ROWS);
    Bytes out(8, 0xCD);
    SurfaceFormat(SurfaceFormat::SURFACE_P4)
        .copyPixels(out.data(), 2, SurfaceFormat(), nullptr, SurfaceFormat(SurfaceFormat::SURFACE_DXT1),
                    block.data(), 8, SurfaceFormat(), nullptr, 4, 4);
    EXPECT_EQ(out, Bytes(8, 0xCD));
    const Texels texels = decode(SurfaceFormat::SURFACE_RGBA_PVRTC_GL_4BPP, Bytes(32, 0x55), 8, 8, 8);
    EXPECT_EQ(texels, Texels(64, 0xCDCDCDCDu));
}

TEST(SurfaceFormatDecode, GetsCompressedPixel)
{
    float rgba[4];
    const Bytes block = colorBlock(0xF800, 0x001F, INDEX_ROWS);
    SurfaceFormat(SurfaceFormat::SURFACE_DXT1)
        .getPixel(2, 0, block.data(), 8, SurfaceFormat(), nullptr, rgba);
    EXPECT_EQ(rgba[0], 0xAA * 0.003921569f);
    EXPECT_EQ(rgba[2], 0x55 * 0.003921569f);
    EXPECT_EQ(rgba[3], 255 * 0.003921569f);
    SurfaceFormat(SurfaceFormat::SURFACE_RGB_PVRTC_GL_2BPP)
        .getPixel(0, 0, block.data(), 8, SurfaceFormat(), nullptr, rgba);
    EXPECT_EQ(rgba[0], 0.0f);
    EXPECT_EQ(rgba[3], 0.0f);
}

// ---- ETC1

// The published block: two 32-bit big-endian halves.
Bytes etc1Block(std::uint32_t high, std::uint32_t low)
{
    return {static_cast<std::uint8_t>(high >> 24), static_cast<std::uint8_t>(high >> 16),
            static_cast<std::uint8_t>(high >> 8),  static_cast<std::uint8_t>(high),
            static_cast<std::uint8_t>(low >> 24),  static_cast<std::uint8_t>(low >> 16),
            static_cast<std::uint8_t>(low >> 8),   static_cast<std::uint8_t>(low)};
}

TEST(SurfaceFormatDecode, Etc1IndividualBlock)
{
    // Both sub-blocks 8 of 15 in every channel (136), table 0; index 1 (+8) for pixel (3, 0) and index 3 (-8)
    // for pixel (0, 3).
    const std::uint32_t high = 0x88888800u;
    const std::uint32_t low = (1u << 12) | (1u << 3) | (1u << 19);
    const Texels texels = decode(SurfaceFormat::SURFACE_ETC1_RGB_4BPP, etc1Block(high, low), 0, 4, 4);
    EXPECT_EQ(rowOf(texels, 4, 0), (Texels{0xFF8A8A8A, 0xFF8A8A8A, 0xFF8A8A8A, 0xFF909090}));
    EXPECT_EQ(rowOf(texels, 4, 3), (Texels{0xFF808080, 0xFF8A8A8A, 0xFF8A8A8A, 0xFF8A8A8A}));
}

TEST(SurfaceFormatDecode, Etc1DifferentialSumWrapsModulo32)
{
    // Red 31 + 3 wraps to 2 (16), green 0 - 4 to 28 (231), blue 16 + 0 (132); every pixel adds 2, and the
    // left sub-block's red clamps at 255.
    const Texels texels = decode(SurfaceFormat::SURFACE_ETC1_RGB_4BPP, etc1Block(0xFB048002u, 0), 0, 4, 4);
    EXPECT_EQ(rowOf(texels, 4, 1), (Texels{0xFFFF0286, 0xFFFF0286, 0xFF12E986, 0xFF12E986}));
}

// A valid block of the given mode: differential sums stay within 0 to 31, as every encoder writes them.
Bytes randomEtc1Block(std::mt19937& random, bool differential, bool flipped)
{
    std::uniform_int_distribution<std::uint32_t> any(0, 0xFFFFFFFFu);
    std::uint32_t high = any(random) & 0xFFFFFFFCu;
    if (differential)
    {
        high = 0;
        for (int channel = 0; channel < 3; ++channel)
        {
            const int base = static_cast<int>(any(random) % 32);
            int delta;
            do
            {
                delta = static_cast<int>(any(random) % 8) - 4;
            } while (base + delta < 0 || base + delta > 31);
            const int position = 24 - 8 * channel;
            high |= (static_cast<std::uint32_t>(base) << (position + 3)) |
                    (static_cast<std::uint32_t>(delta & 7) << position);
        }
        high |= (any(random) & 0x3Fu) << 2 | 2u;
    }
    return etc1Block(high | (flipped ? 1u : 0u), any(random));
}

// Draws the texture texel for texel into a frame of its size and reads it back as R, G, B, A bytes,
// rows counted from the texture's first row.
Bytes drawEtc1WithGl(const Bytes& data, int width, int height)
{
    test::GlesContext context(width, height);
    EXPECT_TRUE(context.ok()) << context.error();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glCompressedTexImage2D(GL_TEXTURE_2D, 0, GL_ETC1_RGB8_OES, width, height, 0,
                           static_cast<GLsizei>(data.size()), data.data());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DITHER);
    glViewport(0, 0, width, height);
    const GLfloat positions[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    const GLfloat texCoords[] = {0, 0, 1, 0, 0, 1, 1, 1};
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, positions);
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    Bytes pixels;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const test::GlesContext::Rgba p = context.pixel(x, y);
            pixels.insert(pixels.end(), p.begin(), p.end());
        }
    }
    glDeleteTextures(1, &texture);
    return pixels;
}

class SurfaceFormatEtc1 : public testing::TestWithParam<std::pair<int, int>>
{
};

TEST_P(SurfaceFormatEtc1, MatchesTheGlDriverTexelForTexel)
{
    const auto [width, height] = GetParam();
    std::mt19937 random(static_cast<unsigned>(width * 100 + height));
    const SurfaceFormat etc1(SurfaceFormat::SURFACE_ETC1_RGB_4BPP);
    Bytes data;
    for (int block = 0; data.size() < static_cast<size_t>(etc1.getMemoryUsage(width, height)); ++block)
    {
        const Bytes next = randomEtc1Block(random, block % 2 == 1, block % 4 >= 2);
        data.insert(data.end(), next.begin(), next.end());
    }
    // R, G, B, A bytes, as the driver reads them back.
    Bytes decoded(static_cast<size_t>(width) * height * 4, 0xCD);
    SurfaceFormat(SurfaceFormat::SURFACE_A8B8G8R8)
        .copyPixels(decoded.data(), width * 4, SurfaceFormat(), nullptr, etc1, data.data(), 0,
                    SurfaceFormat(), nullptr, width, height);
    const Bytes drawn = drawEtc1WithGl(data, width, height);
    ASSERT_EQ(drawn.size(), decoded.size());
    for (size_t i = 0; i < drawn.size(); i += 4)
    {
        const int x = static_cast<int>(i / 4) % width;
        const int y = static_cast<int>(i / 4) / width;
        EXPECT_EQ(Bytes(decoded.begin() + i, decoded.begin() + i + 4),
                  Bytes(drawn.begin() + i, drawn.begin() + i + 4))
            << "texel (" << x << ", " << y << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(SurfaceFormat, SurfaceFormatEtc1,
                         testing::Values(std::make_pair(32, 8), std::make_pair(6, 8)));

} // namespace
