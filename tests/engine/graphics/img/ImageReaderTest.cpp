/*
 * Checks how image files are opened, refused and read surface by surface, with the files served
 * from memory streams. Constructing or resetting a reader already parses the header, so an unread
 * format or an excessive size is refused there, before a surface is asked for. readSurface then
 * delivers one surface after another and moves the surface index on. Expected failures are
 * compared by their full message, which includes the stream's name.
 */
#include "img/ImageReader.h"

#include "ImageFixtures.h"
#include "lang/Exception.h"
#include "support/ErrorMessage.h"

#include <gtest/gtest.h>

namespace
{

using gr::SurfaceFormat;
using test::MemoryStream;
using test::Pixels;
using test::raw;

TEST(ImageReader, RefusesKindsItDoesNotRead)
{
    for (const io::FileFormat format :
         {io::FILEFORMAT_NONE, io::FILEFORMAT_GIF, io::FILEFORMAT_DDS, io::FILEFORMAT_WAV})
    {
        // The content is the same for the four formats, so the refusal follows from the format
        // argument and not from the bytes.
        MemoryStream stream("GIF89a", "picture.gif");
        EXPECT_EQ(test::errorOf<lang::Exception>([&] { img::ImageReader reader(&stream, format); }),
                  "Unsupported image file format while reading picture.gif");
    }
}

TEST(ImageReader, AnEmptyReaderHasNoSurface)
{
    img::ImageReader reader;
    EXPECT_EQ(reader.mipLevels(), 1);
    EXPECT_EQ(reader.surfaces(), 0);
    EXPECT_EQ(reader.surfaceWidth(), 0);
    EXPECT_EQ(reader.format(), SurfaceFormat::SURFACE_UNKNOWN);
    unsigned char pixel[4];
    // The message stops after "in " because an empty reader has no stream to name.
    EXPECT_EQ(test::errorOf<lang::Exception>(
                  [&] {
                      reader.readSurface(pixel, 4, 0, 0, SurfaceFormat::SURFACE_A8R8G8B8, nullptr,
                                         SurfaceFormat());
                  }),
              "No surface left to read in ");
}

TEST(ImageReader, ReadSurfaceTakesOnlyTheSizeItReported)
{
    // The expected message relies on the first fixture being a 3 x 2 bitmap, so a new fixture must
    // not be put in front of it.
    const std::vector<test::Fixture> fixtures = test::allFixtures();
    MemoryStream stream(fixtures[0].bytes, "thumb.bmp");
    img::ImageReader reader(&stream, fixtures[0].format);
    // Two rows of 16 bytes need 32, so the buffer has room for 4 x 2 pixels and the mismatch alone
    // causes the refusal.
    Pixels pixels(64);
    EXPECT_EQ(test::errorOf<lang::Exception>(
                  [&] {
                      reader.readSurface(pixels.data(), 16, 4, 2, SurfaceFormat::SURFACE_A8R8G8B8, nullptr,
                                         SurfaceFormat());
                  }),
              "Surface 0 of thumb.bmp is 3 x 2, not 4 x 2");
}

TEST(ImageReader, ACallersLimitRefusesLargerFilesFromTheirHeader)
{
    for (const test::Fixture& fixture : test::allFixtures())
    {
        MemoryStream sizing(fixture.bytes, fixture.name);
        const img::ImageReader unlimited(&sizing, fixture.format);
        const int width = unlimited.surfaceWidth();
        const int height = unlimited.surfaceHeight();
        const std::string tooLarge = "Image " + fixture.name + " is too large: " + std::to_string(width) +
                                     " x " + std::to_string(height) + " pixels, more than its reader takes";
        // Each limit misses the real size by one and leaves the other two at their defaults. For a
        // 3 x 2 image they are a width of 2, a height of 1 and 5 pixels.
        img::ImageReader::Limits narrower;
        narrower.maxWidth = width - 1;
        img::ImageReader::Limits lower;
        lower.maxHeight = height - 1;
        img::ImageReader::Limits fewer;
        fewer.maxPixels = static_cast<long long>(width) * height - 1;
        for (const img::ImageReader::Limits& limits : {narrower, lower, fewer})
        {
            // Only the header may be read: the pixel data is cut off, so reading on would fail otherwise.
            MemoryStream stream(fixture.bytes.substr(0, fixture.headerBytes), fixture.name);
            EXPECT_EQ(test::errorOf<lang::Exception>(
                          [&] { img::ImageReader reader(&stream, fixture.format, limits); }),
                      tooLarge);
        }
        // The limits are inclusive: an image that meets all three exactly is still read to the
        // end.
        img::ImageReader::Limits exact;
        exact.maxWidth = width;
        exact.maxHeight = height;
        exact.maxPixels = static_cast<long long>(width) * height;
        MemoryStream stream(fixture.bytes, fixture.name);
        img::ImageReader reader(&stream, fixture.format, exact);
        EXPECT_FALSE(test::readSurface(reader, SurfaceFormat::SURFACE_A8R8G8B8).empty()) << fixture.name;
    }
}

TEST(ImageReader, ResetStartsOverOnAnotherFile)
{
    // One reader taken through every fixture in turn delivers what a fresh reader of each file does.
    img::ImageReader reused;
    for (const test::Fixture& fixture : test::allFixtures())
    {
        // Each reader gets a stream of its own, since reading moves the position. This one is gone
        // before the next reset, which therefore must not touch the previous stream.
        MemoryStream first(fixture.bytes, fixture.name);
        reused.reset(&first, fixture.format);
        MemoryStream second(fixture.bytes, fixture.name);
        img::ImageReader fresh(&second, fixture.format);
        ASSERT_EQ(reused.surfaces(), fresh.surfaces()) << fixture.name;
        for (int surface = 0; surface < fresh.surfaces(); ++surface)
        {
            EXPECT_EQ(test::readSurface(reused, SurfaceFormat::SURFACE_A8R8G8B8),
                      test::readSurface(fresh, SurfaceFormat::SURFACE_A8R8G8B8))
                << fixture.name << " " << surface;
        }
        // Once the last surface is read, the index equals the count, the state in which no surface
        // is left.
        EXPECT_EQ(reused.surfaceIndex(), reused.surfaces()) << fixture.name;
    }
}

TEST(ImageReader, Utilities)
{
    // Offset 1 skips the first byte: 02 03 gives 0x0302. The final 0xFF lands in the top byte and
    // must not turn the result negative.
    const unsigned char bytes[] = {0x01, 0x02, 0x03, 0x84, 0xFF};
    EXPECT_EQ(img::ImageReader::getUInt16LE(bytes, 1), 0x0302);
    EXPECT_EQ(img::ImageReader::getUInt32LE(bytes, 1), 0xFF840302u);

    // Blue, green, red (and alpha) entries become red, green, blue, alpha, missing bytes 0.
    MemoryStream entries(raw("\x01\x02\x03\x04\x05\x06"));
    // An output entry takes 4 bytes whatever the size of the input entry, so two entries fill 8.
    unsigned char palette[8];
    img::ImageReader::readColorMap(&entries, 3, 2, palette);
    EXPECT_EQ(Pixels(palette, palette + 8), Pixels({3, 2, 1, 0, 6, 5, 4, 0}));
    MemoryStream withAlpha(raw("\x01\x02\x03\x04"));
    img::ImageReader::readColorMap(&withAlpha, 4, 1, palette);
    EXPECT_EQ(Pixels(palette, palette + 4), Pixels({3, 2, 1, 4}));

    // With pieces of 3 bytes, the 8 bytes arrive as 3, 3 and 2, so readFully has to repeat its
    // reads until the count is met.
    MemoryStream pieces(raw("abcdefgh"), "pieces", 3);
    char out[8];
    img::ImageReader::readFully(&pieces, out, 8);
    EXPECT_EQ(std::string(out, 8), "abcdefgh");
    // The stream is used up by now, so even a single byte must fail instead of leaving the output
    // unfilled.
    EXPECT_EQ(test::errorOf<lang::Exception>([&] { img::ImageReader::readFully(&pieces, out, 1); }),
              "Failed to read 1 bytes from pieces");
}

} // namespace
