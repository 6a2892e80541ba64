/*
 * Builds JPEG files in memory, opens them through img::ImageReader and checks the decoded pixels
 * or the refusal message. Opening parses the header, so wrong sizes and grey images fail there,
 * while the scan is decoded only when the surface is read. Several tests therefore damage a file
 * or its stream at a chosen point to hit one of the two stages.
 */
#include "img/ImageReader.h"

#include "ImageFixtures.h"
#include "lang/Exception.h"
#include "support/ErrorMessage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{

using gr::SurfaceFormat;
using test::MemoryStream;
using test::Pixels;

// The text contains the stream's name, so a stream compared with it has to be called thumb.jpg.
const char* const FAILED = "JPEG thumb.jpg reading failed";

// Only constructs the reader and reads no surface, so the message it returns comes from opening
// the file.
std::string refusal(const test::Bytes& file)
{
    return test::errorOf<lang::Exception>(
        [&]
        {
            MemoryStream stream(file, "thumb.jpg");
            img::ImageReader reader(&stream, io::FILEFORMAT_JPG);
        });
}

// Where a marker's segment starts, after its two marker bytes.
size_t segment(const test::Bytes& file, char marker)
{
    // Takes the first match. The marker must be present: npos + 2 would wrap round to offset 1.
    return file.find(std::string("\xFF") + marker) + 2;
}

TEST(ImageReaderJpeg, ReadsColourImagesAsRedGreenBlueBytes)
{
    Pixels flat(16 * 8 * 4);
    for (size_t i = 0; i < flat.size(); i += 4)
    {
        // A8R8G8B8 bytes lie blue, green, red, alpha, so this is a colour with red 0xC0.
        flat[i] = 0x10;
        flat[i + 1] = 0x60;
        flat[i + 2] = 0xC0;
        flat[i + 3] = 0xFF;
    }
    MemoryStream stream(test::jpegFile(flat, 16, 8), "thumb.jpg", 100);
    img::ImageReader reader(&stream, io::FILEFORMAT_JPG);
    EXPECT_EQ(reader.format(), SurfaceFormat::SURFACE_B8G8R8);
    EXPECT_EQ(reader.surfaceWidth(), 16);
    EXPECT_EQ(reader.surfaceHeight(), 8);
    EXPECT_EQ(reader.surfaces(), 1);
    const Pixels pixels = test::readSurface(reader, SurfaceFormat::SURFACE_A8R8G8B8);
    ASSERT_EQ(pixels.size(), flat.size());
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        // JPEG is lossy, so even a flat colour may come back a few steps off.
        EXPECT_NEAR(pixels[i], flat[i], 3) << i;
    }
    EXPECT_EQ(
        test::errorOf<lang::Exception>([&] { test::readSurface(reader, SurfaceFormat::SURFACE_B8G8R8); }),
        "No surface left to read in thumb.jpg");
}

TEST(ImageReaderJpeg, RefusesGreyAndBrokenFiles)
{
    const test::Bytes good = test::jpegFile(test::noise(16, 16, 1), 16, 16);
    EXPECT_EQ(refusal(test::libjpegFile(8, 8, 1, false)), FAILED);
    EXPECT_EQ(refusal(""), FAILED);
    EXPECT_EQ(refusal(test::Bytes(100, 'x')), FAILED);
    // The cut falls right behind the frame marker, so the size is missing.
    EXPECT_EQ(refusal(good.substr(0, segment(good, '\xC0'))), FAILED);

    // The size in the frame header: height at 3, width at 5, big-endian.
    test::Bytes wide = good;
    // 0x4001 is 16385, one more than the limit; the height stays 16.
    wide[segment(good, '\xC0') + 5] = 0x40;
    wide[segment(good, '\xC0') + 6] = 0x01;
    EXPECT_EQ(refusal(wide), "Image thumb.jpg is too large: 16385 x 16 pixels, more than 16384 on a side");
}

TEST(ImageReaderJpeg, ProgressiveFilesReadAsBaselineOnes)
{
    for (const bool progressive : {false, true})
    {
        MemoryStream stream(test::libjpegFile(24, 16, 3, progressive), "thumb.jpg");
        img::ImageReader reader(&stream, io::FILEFORMAT_JPG);
        EXPECT_EQ(reader.surfaceWidth(), 24);
        EXPECT_EQ(test::readSurface(reader, SurfaceFormat::SURFACE_B8G8R8).size(), 24u * 16 * 3);
    }
}

TEST(ImageReaderJpeg, AProgressiveFileNamingAHugePictureIsRefusedBeforeItsMemoryIsTaken)
{
    // 16384 x 16384 in a few hundred bytes: libjpeg would hold 1.6 GB of coefficients for it.
    test::Bytes huge = test::libjpegFile(16, 16, 3, true);
    const size_t frame = segment(huge, '\xC2');
    // 0x4000 is 16384, which the limit on a side still allows, so the refusal is the general one
    // and not "too large".
    huge[frame + 3] = 0x40;
    huge[frame + 4] = 0x00;
    huge[frame + 5] = 0x40;
    huge[frame + 6] = 0x00;
    EXPECT_EQ(refusal(huge), FAILED);
}

TEST(ImageReaderJpeg, AFileCutInsideItsScanDecodesWithTheRestFilledIn)
{
    const test::Bytes good = test::jpegFile(test::noise(64, 64, 2), 64, 64);
    // The scan's own header fits in these 200 bytes, so opening succeeds and the data runs out
    // during the read.
    MemoryStream stream(good.substr(0, segment(good, '\xDA') + 200), "thumb.jpg");
    img::ImageReader reader(&stream, io::FILEFORMAT_JPG);
    EXPECT_EQ(test::readSurface(reader, SurfaceFormat::SURFACE_B8G8R8).size(), 64u * 64 * 3);
}

TEST(ImageReaderJpeg, AStreamErrorBecomesTheReadingFailure)
{
    const test::Bytes file = test::jpegFile(test::noise(64, 64, 4), 64, 64);
    MemoryStream early(file, "thumb.jpg", 64);
    early.failAt(100);
    EXPECT_EQ(test::errorOf<lang::Exception>([&] { img::ImageReader reader(&early, io::FILEFORMAT_JPG); }),
              FAILED);

    MemoryStream late(file, "thumb.jpg", 64);
    img::ImageReader reader(&late, io::FILEFORMAT_JPG);
    // Set after the header has been parsed, so the error strikes in readSurface and not in the
    // constructor.
    late.failAt(static_cast<int>(file.size()) - 500);
    EXPECT_EQ(
        test::errorOf<lang::Exception>([&] { test::readSurface(reader, SurfaceFormat::SURFACE_B8G8R8); }),
        FAILED);
    // A failed read still uses up the surface.
    EXPECT_EQ(
        test::errorOf<lang::Exception>([&] { test::readSurface(reader, SurfaceFormat::SURFACE_B8G8R8); }),
        "No surface left to read in thumb.jpg");
}

TEST(ImageReaderJpeg, AReaderLeftUnreadOrResetReleasesItsDecompressor)
{
    // The sanitizer build reports a decompressor that is not released.
    const test::Bytes file = test::jpegFile(test::noise(8, 8, 6), 8, 8);
    MemoryStream first(file, "thumb.jpg");
    MemoryStream second(file, "other.jpg");
    img::ImageReader reader(&first, io::FILEFORMAT_JPG);
    // Drops the first image undecoded; the second is left to the reader's destructor.
    reader.reset(&second, io::FILEFORMAT_JPG);
    EXPECT_EQ(reader.surfaceWidth(), 8);
}

} // namespace
