/*
 * Encodes a small RGBA picture, checks that a second run gives the same bytes, and reads it back
 * with libpng's simplified API to compare the pixels.
 */
#include "common/PngFile.h"

#include <gtest/gtest.h>
#include <png.h>

#include <vector>

namespace
{

using tools::PngFile;

TEST(PngFile, EncodesRgbaThatReadsBackAndNeverVaries)
{
    std::vector<unsigned char> pixels(3 * 2 * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        // The 24 values run from 0 to 253 without a repeat, so a swapped channel or row would
        // show.
        pixels[i] = static_cast<unsigned char>(i * 11);
    }
    const std::string png = PngFile::encode(3, 2, pixels.data());
    EXPECT_EQ(png, PngFile::encode(3, 2, pixels.data()));
    // A tIME chunk would hold the time of writing and make the bytes differ from run to run.
    EXPECT_EQ(png.find("tIME"), std::string::npos);

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> back(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, back.data(), 0, nullptr));
    EXPECT_EQ(back, pixels);
}

} // namespace
