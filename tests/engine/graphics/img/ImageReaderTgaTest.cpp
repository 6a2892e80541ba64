/*
 * Builds small Targa files field by field and checks the decoded bytes or the exact refusal. One
 * helper decodes a whole file; the other stops after constructing the reader, so the errors it
 * returns come from the header and size checks. A run-length row can pass those checks and still
 * end too early, which shows up only when the surface is read. The output formats are chosen so
 * that the byte order of the result can be compared directly.
 */
#include "img/ImageReader.h"

#include "ImageFixtures.h"
#include "lang/Exception.h"
#include "support/ErrorMessage.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using gr::SurfaceFormat;
using test::MemoryStream;
using test::Pixels;
using test::raw;
using test::TgaFile;

// The stream is declared before the reader and so outlives it, as the reader takes its pixels from
// the stream during readSurface.
Pixels read(const TgaFile& file, SurfaceFormat format)
{
    MemoryStream stream(file.bytes(), "thumb.tga");
    img::ImageReader reader(&stream, io::FILEFORMAT_TGA);
    return test::readSurface(reader, format);
}

// No surface is read here, so a file that is broken in its pixel packets alone would not be
// refused by this helper.
std::string refusal(const TgaFile& file)
{
    return test::errorOf<lang::Exception>(
        [&]
        {
            MemoryStream stream(file.bytes(), "thumb.tga");
            img::ImageReader reader(&stream, io::FILEFORMAT_TGA);
        });
}

TEST(ImageReaderTga, DescriptorBitFiveKeepsTheFirstRowOnTop)
{
    TgaFile file;
    file.width = 1;
    file.height = 2;
    // The id text lies between the header and the pixels. If it were not skipped, its letters
    // would be taken for colours.
    file.id = "ignored";
    // The file stores the row 1 2 3 and then 4 5 6. With bit 5 clear the first stored row is the
    // bottom one, so 4 5 6 comes out on top; 0x20 sets the bit and keeps the stored order.
    file.pixels = raw("\x01\x02\x03\x04\x05\x06");
    EXPECT_EQ(read(file, SurfaceFormat::SURFACE_R8G8B8), Pixels({4, 5, 6, 1, 2, 3}));
    file.descriptor = 0x20;
    EXPECT_EQ(read(file, SurfaceFormat::SURFACE_R8G8B8), Pixels({1, 2, 3, 4, 5, 6}));
}

TEST(ImageReaderTga, RunLengthPacketsEndAtTheRowEnd)
{
    // Row 0: a raw packet of 2 pixels, then a run of 10 with 3 pixels left: 3 are written and the rest of
    // the run is dropped. Row 1: a raw packet of 2, then one of 4 with 3 left: its last pixel read and
    // dropped.
    TgaFile file;
    file.width = 5;
    file.height = 2;
    file.bits = 24;
    file.imageType = 10;
    file.descriptor = 0x20;
    // The high bit of a packet byte marks a run and the low seven bits hold the count less one:
    // 0x01 is 2 raw pixels, 0x89 a run of 10, 0x03 is 4 raw pixels. The bytes 0x19 to 0x1B are the
    // dropped pixel; had they stayed unread, the next row would start on them.
    file.pixels = raw("\x01\x01\x02\x03\x04\x05\x06\x89\x07\x08\x09") +
                  raw("\x01\x0A\x0B\x0C\x0D\x0E\x0F\x03\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1B");
    const Pixels pixels = read(file, SurfaceFormat::SURFACE_R8G8B8);
    EXPECT_EQ(pixels, Pixels({1,  2,  3,  4,  5,  6,  7,  8,  9,  7,  8,  9,  7,  8,  9,
                              10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}));
}

TEST(ImageReaderTga, PalettedImages)
{
    // A colour map of blue, green, red entries; without one, an 8-bit image is a grey ramp.
    TgaFile mapped;
    mapped.width = 2;
    mapped.bits = 8;
    mapped.imageType = 1;
    mapped.mapType = 1;
    mapped.mapLength = 2;
    mapped.entryBits = 24;
    mapped.colorMap = raw("\x01\x02\x03\x04\x05\x06");
    // The indices are 1 and then 0, so the second entry comes out first. The entries have no
    // alpha, and the result is opaque.
    mapped.pixels = raw("\x01\x00");
    EXPECT_EQ(read(mapped, SurfaceFormat::SURFACE_A8B8G8R8), Pixels({6, 5, 4, 255, 3, 2, 1, 255}));

    TgaFile grey;
    grey.width = 2;
    grey.bits = 8;
    grey.imageType = 3;
    // Entry i of the ramp is i, i, i: 0x4D gives 77 three times and 0xFF gives white.
    grey.pixels = raw("\x4D\xFF");
    MemoryStream stream(grey.bytes());
    img::ImageReader reader(&stream, io::FILEFORMAT_TGA);
    EXPECT_EQ(reader.format(), SurfaceFormat::SURFACE_P8);
    EXPECT_EQ(reader.paletteFormat(), SurfaceFormat::SURFACE_X8B8G8R8);
    EXPECT_EQ(test::readSurface(reader, SurfaceFormat::SURFACE_A8B8G8R8),
              Pixels({77, 77, 77, 255, 255, 255, 255, 255}));
}

TEST(ImageReaderTga, FormatsByBitsPerPixel)
{
    const struct
    {
        int bits;
        SurfaceFormat::SurfaceFormatType format;
    } cases[] = {{16, SurfaceFormat::SURFACE_R5G5B5},
                 {24, SurfaceFormat::SURFACE_R8G8B8},
                 {32, SurfaceFormat::SURFACE_A8R8G8B8}};
    for (const auto& c : cases)
    {
        TgaFile file;
        file.bits = c.bits;
        // Four bytes cover one pixel at the largest depth tested, so the same data passes the
        // length check for 16, 24 and 32 bits.
        file.pixels = test::Bytes(4, '\x20');
        MemoryStream stream(file.bytes());
        const img::ImageReader reader(&stream, io::FILEFORMAT_TGA);
        EXPECT_EQ(reader.format(), c.format) << c.bits;
    }
}

TEST(ImageReaderTga, RefusesCorruptedHeaders)
{
    // Starts from a sound 2 x 2 image of 24 bits, whose pixels need 2 * 2 * 3 = 12 bytes, and
    // applies one change, so that each case is refused for that change.
    const auto with = [](auto change)
    {
        TgaFile file;
        file.width = 2;
        file.height = 2;
        file.pixels = test::Bytes(12, '\0');
        change(file);
        return file;
    };
    const struct
    {
        TgaFile file;
        std::string message;
    } cases[] = {
        {with([](TgaFile& f) { f.mapType = 2; }), "Invalid bits per pixel in thumb.tga"},
        {with([](TgaFile& f) { f.descriptor = 0x40; }), "Invalid bits per pixel in thumb.tga"},
        {with([](TgaFile& f) { f.bits = 12; }), "Invalid bits per pixel in thumb.tga"},
        {with([](TgaFile& f) { f.bits = 40; }), "Invalid bits per pixel in thumb.tga"},
        {with(
             [](TgaFile& f)
             {
                 f.bits = 0;
                 f.imageType = 10;
             }),
         "RLE Targa (thumb.tga) not supported with 4-bit images"},
        {with([](TgaFile& f) { f.mapType = 1; }), "Invalid color map type in thumb.tga"},
        {with(
             [](TgaFile& f)
             {
                 f.mapType = 1;
                 // One entry more than the 256 that an 8-bit index can reach.
                 f.mapLength = 257;
             }),
         "Invalid color map length in thumb.tga"},
        {with(
             [](TgaFile& f)
             {
                 // A map of 2 entries is accepted when it starts at entry 0, as the paletted test
                 // shows; starting at 1 is refused with the same message as a bad length.
                 f.mapType = 1;
                 f.mapLength = 2;
                 f.firstEntry = 1;
             }),
         "Invalid color map length in thumb.tga"},
        {with(
             [](TgaFile& f)
             {
                 f.mapType = 1;
                 f.mapLength = 2;
                 f.entryBits = 40;
             }),
         "Invalid color map entry size (40 bits) in thumb.tga"},
        {with([](TgaFile& f) { f.width = 16385; }),
         "Image thumb.tga is too large: 16385 x 2 pixels, more than 16384 on a side"},
        {with([](TgaFile& f) { f.pixels.resize(11); }),
         "Image thumb.tga is cut short: its pixels need 12 bytes, 11 are left"},
        // A run-length row of 2 pixels takes at least a packet byte and a pixel.
        {with(
             [](TgaFile& f)
             {
                 // Two rows of at least 1 + 3 bytes make the 8 in the message.
                 f.imageType = 10;
                 f.pixels.resize(7);
             }),
         "Image thumb.tga is cut short: its pixels need 8 bytes, 7 are left"},
    };
    // The order of the checks shows in the messages. The image 16385 wide would also be cut short,
    // with 12 bytes for 98310, but its size is reported first.
    for (const auto& c : cases)
    {
        EXPECT_EQ(refusal(c.file), c.message);
    }
}

TEST(ImageReaderTga, ARunLengthRowCutShortFailsWhileReading)
{
    TgaFile file;
    file.width = 4;
    file.height = 1;
    file.imageType = 10;
    // A row of 4 pixels could be a single run of 1 + 3 bytes, so these 4 bytes pass the check on
    // opening. But 0x00 announces one raw pixel, and the packet byte for the other three is
    // missing.
    file.pixels = raw("\x00\x01\x02\x03");
    MemoryStream stream(file.bytes(), "thumb.tga");
    img::ImageReader reader(&stream, io::FILEFORMAT_TGA);
    EXPECT_EQ(
        test::errorOf<lang::Exception>([&] { test::readSurface(reader, SurfaceFormat::SURFACE_R8G8B8); }),
        "Failed to read 1 bytes from thumb.tga");
}

} // namespace
