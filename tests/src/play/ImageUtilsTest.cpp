/*
 * Scaling is checked on a small ramp whose colours change evenly, so a blended pixel can be worked
 * out by hand from its place. Each test scales a source into a destination sized for the result
 * and compares whole pixels.
 */
#include "play/ImageUtils.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// A 3 x 3 image whose blue byte is 40 x + 80 y, red byte 200 - 40 x, green 0 and alpha 0.
std::vector<unsigned> Ramp()
{
    std::vector<unsigned> pixels;
    for (unsigned y = 0; y < 3; ++y)
    {
        for (unsigned x = 0; x < 3; ++x)
        {
            pixels.push_back(((200u - 40u * x) << 16) | (40u * x + 80u * y));
        }
    }
    return pixels;
}

TEST(ImageUtils, ScaleBilinearBlendsTheFourNeighboursWithOpaqueAlpha)
{
    std::vector<unsigned> src = Ramp();
    std::vector<unsigned> dst(16, 0u);
    // Column 1 of row 0 reads x = 0.5, y = 0, which gives red 200 - 20 = 0xB4 and blue 20 = 0x14.
    ImageUtils::ScaleBilinear(src.data(), dst.data(), 3, 3, 4, 4);
    struct Case
    {
        int row;
        int column;
        unsigned pixel;
    };
    // Steps of 0.5 source pixels: (1, 1) lies between the first four pixels, (3, 3) between the last four.
    const Case cases[] = {
        {0, 0, 0xFFC80000u}, {0, 1, 0xFFB40014u}, {1, 1, 0xFFB4003Cu},
        {3, 3, 0xFF8C00B4u}, {2, 0, 0xFFC80050u},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(dst[c.row * 4 + c.column], c.pixel) << c.row << "," << c.column;
    }
    // The source alpha is 0, so 0xFF here cannot have been copied from it.
    for (const unsigned pixel : dst)
    {
        EXPECT_EQ(pixel >> 24, 0xFFu);
    }
}

TEST(ImageUtils, ScaleTouchesNothingForAnUnknownType)
{
    std::vector<unsigned> src = Ramp();
    // The 7s are a marker that shows any write to the destination.
    std::vector<unsigned> dst(4, 7u);
    ImageUtils::Scale(static_cast<ImageUtils::ImageScaling::Type>(0), src.data(), dst.data(), 3, 3, 2, 2);
    EXPECT_EQ(dst, std::vector<unsigned>(4, 7u));
    ImageUtils::Scale(ImageUtils::ImageScaling::Bilinear, src.data(), dst.data(), 3, 3, 2, 2);
    EXPECT_EQ(dst[3], 0xFFA00078u) << "the centre pixel at a step of 1";
}

TEST(ImageUtils, ASinglePixelSourceIsReadInsideItsBounds)
{
    unsigned pixel = 0x00123456u;
    std::vector<unsigned> dst(6, 0u);
    // A single pixel has no right or lower neighbour, so all six results must repeat its colour.
    ImageUtils::ScaleBilinear(&pixel, dst.data(), 1, 1, 3, 2);
    EXPECT_EQ(dst, std::vector<unsigned>(6, 0xFF123456u));
}

} // namespace
