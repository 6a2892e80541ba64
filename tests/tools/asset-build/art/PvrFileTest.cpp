/*
 * Encodes a small pixel page as a PVR texture and checks it twice: word by word against the
 * expected header, then by loading it with the graphics library's own image reader. Both must
 * agree on size, format and pixels. Sides out of range have to be refused.
 */
#include "asset-build/art/PvrFile.h"

#include "../BuildErrorMessage.h"
#include "ImageFixtures.h"
#include "img/ImageReader.h"
#include "io/ByteArrayInputStream.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

using assetbuild::PvrFile;

// Reads the header as little-endian 32-bit words, so index 12 is at byte 48, the last word of the
// 52-byte header.
std::uint32_t word(const std::string& bytes, int index)
{
    return img::ImageReader::getUInt32LE(bytes.data(), index * 4);
}

// A 5 x 3 page of distinct premultiplied pixels, so that a swapped side or channel shows.
TEST(PvrFile, WritesTheVersionTwoHeaderAndOneSurfaceThatTheGraphicsReaderLoadsAsA8B8G8R8)
{
    const int width = 5;
    const int height = 3;
    test::Pixels pixels(width * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4)
    {
        // Alpha falls from 255 to 199 while the colours stay at 28 or less, so no colour exceeds
        // its alpha, as premultiplied pixels require.
        pixels[i + 3] = static_cast<std::uint8_t>(255 - i);
        pixels[i] = static_cast<std::uint8_t>(i / 4);
        pixels[i + 1] = static_cast<std::uint8_t>(i / 2);
        pixels[i + 2] = static_cast<std::uint8_t>(i / 3);
    }
    const std::string file = PvrFile::encode(width, height, pixels.data());

    ASSERT_EQ(file.size(), 52u + pixels.size());
    // Height comes before width. The masks put red in the lowest byte, which matches the R, G, B,
    // A byte order of the pixels.
    const std::uint32_t expected[] = {52, height,     width,      0,          0x12,      width * height * 4,
                                      32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000};
    for (int i = 0; i < 11; ++i)
    {
        EXPECT_EQ(word(file, i), expected[i]) << "header word " << i;
    }
    EXPECT_EQ(file.substr(44, 4), "PVR!");
    EXPECT_EQ(word(file, 12), 1u);

    io::ByteArrayInputStream stream(file.data(), static_cast<int>(file.size()));
    img::ImageReader reader(&stream, io::FileFormat::FILEFORMAT_PVR);
    EXPECT_EQ(reader.format(), gr::SurfaceFormat::SURFACE_A8B8G8R8);
    EXPECT_EQ(reader.surfaceWidth(), width);
    EXPECT_EQ(reader.surfaceHeight(), height);
    EXPECT_EQ(reader.surfaces(), 1);
    EXPECT_EQ(test::readSurface(reader, gr::SurfaceFormat::SURFACE_A8B8G8R8), pixels);
}

TEST(PvrFile, RefusesSidesNoTextureHas)
{
    const unsigned char pixel[4] = {};
    // Zero, negative and one above 4096. The buffer holds a single pixel, so the sides must be
    // refused before any pixels are read.
    for (const auto& [width, height] : {std::pair{0, 1}, std::pair{1, -2}, std::pair{4097, 1}})
    {
        EXPECT_EQ(assetbuildtest::buildErrorOf([&] { PvrFile::encode(width, height, pixel); }),
                  "a texture of " + std::to_string(width) + " x " + std::to_string(height) +
                      " pixels cannot be written");
    }
}

} // namespace
