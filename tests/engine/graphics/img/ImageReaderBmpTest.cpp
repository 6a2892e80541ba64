/*
 * Feeds hand-built BMP files to the image reader and checks the decoded pixels, the reported
 * formats and the exact text of its refusals. Each test fills a BmpFile, serialises it into a
 * MemoryStream and constructs a reader on that stream. Header errors are expected from the
 * constructor, so the refusal tests never ask for a surface. The pixel tests go on to
 * readSurface() and compare packed rows, top row first, although the file stores the bottom row
 * first.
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
using test::BmpFile;
using test::MemoryStream;
using test::Pixels;
using test::raw;

// `step` limits how many bytes the stream gives per read; the default is large enough to return
// these small files in one piece.
Pixels read(const test::Bytes& file, SurfaceFormat format, int step = 1 << 30)
{
    MemoryStream stream(file, "thumb.bmp", step);
    img::ImageReader reader(&stream, io::FILEFORMAT_BMP);
    return test::readSurface(reader, format);
}

// Only the construction runs inside the lambda, so a file whose error showed up later, while
// reading pixels, would not count as refused.
std::string refusal(const BmpFile& file)
{
    return test::errorOf<lang::Exception>(
        [&]
        {
            MemoryStream stream(file.bytes(), "thumb.bmp");
            img::ImageReader reader(&stream, io::FILEFORMAT_BMP);
        });
}

TEST(ImageReaderBmp, TwentyFourBitRowsArePaddedToFourBytesAndStoredBottomUp)
{
    // Three pixels take 9 bytes, stored in 12; padding bytes that a 9-byte row would read show up.
    BmpFile file;
    file.width = 3;
    file.height = 2;
    // The first row here is the bottom one, so the output has to begin with 0x11. The 0xEE padding
    // occurs nowhere else and would give away a wrong row length.
    file.pixels = raw("\x01\x02\x03\x04\x05\x06\x07\x08\x09\xEE\xEE\xEE"
                      "\x11\x12\x13\x14\x15\x16\x17\x18\x19\xEE\xEE\xEE");
    // Read in pieces of 5 bytes, so that rows must be gathered over several reads.
    EXPECT_EQ(read(file.bytes(), SurfaceFormat::SURFACE_R8G8B8, 5),
              Pixels({0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x01, 0x02, 0x03, 0x04, 0x05,
                      0x06, 0x07, 0x08, 0x09}));
    // Converted: the blue, green, red bytes of the file become red 0x13, green 0x12, blue 0x11.
    const Pixels converted = read(file.bytes(), SurfaceFormat::SURFACE_A8B8G8R8);
    EXPECT_EQ(Pixels(converted.begin(), converted.begin() + 4), Pixels({0x13, 0x12, 0x11, 0xFF}));
}

TEST(ImageReaderBmp, FourBitRowsOfNinePixelsTakeEightBytes)
{
    BmpFile file;
    file.width = 9;
    file.height = 2;
    file.bits = 4;
    for (std::uint32_t i = 0; i < 16; ++i)
    {
        // Red is 16 times the index, green is 15 minus the index and blue is fixed, so a pixel
        // reveals which entry it came from: index 3 gives red 0x30 and green 12.
        file.palette.push_back(0x100000u * i + 0x0100u * (15 - i) + 7u);
    }
    // The first pixel of a byte is its high nibble; the second row is the file's first.
    file.pixels = raw("\xFE\xDC\xBA\x98\x70\xEE\xEE\xEE"
                      "\x01\x23\x45\x67\x80\xEE\xEE\xEE");
    MemoryStream stream(file.bytes(), "thumb.bmp");
    img::ImageReader reader(&stream, io::FILEFORMAT_BMP);
    EXPECT_EQ(reader.format(), SurfaceFormat::SURFACE_P4);
    EXPECT_EQ(reader.paletteFormat(), SurfaceFormat::SURFACE_X8B8G8R8);
    const Pixels pixels = test::readSurface(reader, SurfaceFormat::SURFACE_A8B8G8R8);
    // Stops the test here on a wrong size, before the loop below indexes past the end of the
    // buffer.
    ASSERT_EQ(pixels.size(), 9u * 2 * 4);
    for (int x = 0; x < 9; ++x)
    {
        // The top row holds the indices 0 to 8 and the bottom row 15 down to 7. Output rows are
        // packed, so the second one starts at byte 9 * 4 = 36.
        const int top = x;
        const int bottom = 15 - x;
        EXPECT_EQ(pixels[4 * x], 0x10 * top) << x;
        EXPECT_EQ(pixels[4 * x + 1], 15 - top) << x;
        EXPECT_EQ(pixels[36 + 4 * x], 0x10 * (bottom & 15)) << x;
    }
}

TEST(ImageReaderBmp, PalettesOfEightBitFiles)
{
    // A 12-byte header carries 256 entries of 3 bytes; a 40-byte one with no colour count 256 of 4 bytes.
    for (const int infoSize : {12, 40})
    {
        BmpFile file;
        file.width = 4;
        file.height = 1;
        file.bits = 8;
        file.infoSize = infoSize;
        for (std::uint32_t i = 0; i < 256; ++i)
        {
            // Red holds the index and blue its complement: index 0xC8 must decode to red 200,
            // green 0, blue 55, with alpha filled in as 255. Reading entries with the wrong size
            // would shift these values from the second entry on.
            file.palette.push_back(i << 16 | (255 - i));
        }
        file.pixels = raw("\x00\x01\xC8\xFF");
        const Pixels pixels = read(file.bytes(), SurfaceFormat::SURFACE_A8B8G8R8);
        EXPECT_EQ(pixels, Pixels({0, 0, 255, 255, 1, 0, 254, 255, 200, 0, 55, 255, 255, 0, 0, 255}))
            << infoSize;
    }
}

TEST(ImageReaderBmp, FormatsByBitsPerPixel)
{
    const struct
    {
        int bits;
        SurfaceFormat::SurfaceFormatType format;
    } cases[] = {{16, SurfaceFormat::SURFACE_R5G5B5},
                 {24, SurfaceFormat::SURFACE_R8G8B8},
                 {32, SurfaceFormat::SURFACE_X8R8G8B8}};
    for (const auto& c : cases)
    {
        BmpFile file;
        file.width = 2;
        file.height = 1;
        file.bits = c.bits;
        // Eight bytes are enough for two pixels at each depth: 4 bytes at 16 bits, 6 padded to 8
        // at 24 bits, and 8 at 32 bits.
        file.pixels = test::Bytes(8, '\x40');
        MemoryStream stream(file.bytes());
        const img::ImageReader reader(&stream, io::FILEFORMAT_BMP);
        EXPECT_EQ(reader.format(), c.format) << c.bits;
        EXPECT_EQ(reader.surfaces(), 1);
        EXPECT_EQ(reader.mipLevels(), 1);
    }
}

TEST(ImageReaderBmp, DataOffsetSkipsBytesBeforeThePixels)
{
    BmpFile file;
    file.width = 1;
    file.height = 1;
    // The headers end at 54, so bytes() puts ten zero bytes before the pixels. A reader that
    // ignored the offset would return zeros.
    file.dataOffset = 54 + 10;
    file.pixels = raw("\x01\x02\x03\x00");
    EXPECT_EQ(read(file.bytes(), SurfaceFormat::SURFACE_R8G8B8), Pixels({1, 2, 3}));
}

TEST(ImageReaderBmp, RefusesCorruptedHeaders)
{
    // Starts from an accepted 2 x 2 file, whose rows take 6 bytes padded to 8 and so 16 in total,
    // and applies a single change. The refusal can then be traced to that change alone.
    const auto with = [](auto change)
    {
        BmpFile file;
        file.width = 2;
        file.height = 2;
        file.pixels = test::Bytes(16, '\0');
        change(file);
        return file;
    };
    const struct
    {
        BmpFile file;
        std::string message;
    } cases[] = {
        {with([](BmpFile& f) { f.infoSize = 108; }), "BMP thumb.bmp header corrupted, header wrong size"},
        {with([](BmpFile& f) { f.infoSize = 8; }), "BMP thumb.bmp header corrupted, header wrong size"},
        {with([](BmpFile& f) { f.infoSize = 52; }),
         "BMP thumb.bmp header corrupted, invalid compression (0)"},
        {with([](BmpFile& f) { f.bits = 1; }), "BMP thumb.bmp header corrupted, invalid bits per pixel (1)"},
        {with([](BmpFile& f) { f.planes = 2; }), "BMP thumb.bmp header corrupted, invalid planes (2)"},
        {with([](BmpFile& f) { f.compression = 1; }),
         "BMP thumb.bmp header corrupted, invalid compression (1)"},
        {with(
             [](BmpFile& f)
             {
                 // Sixteen bits are accepted with a 40-byte header, so it is the combination with
                 // the 12-byte one that is refused.
                 f.infoSize = 12;
                 f.bits = 16;
             }),
         "BMP thumb.bmp header corrupted, invalid bits per pixel (16)"},
        {with(
             [](BmpFile& f)
             {
                 f.bits = 8;
                 f.colorsUsed = 257;
             }),
         "BMP thumb.bmp header corrupted, invalid no of used colors (257)"},
        {with([](BmpFile& f) { f.dataOffset = 20; }),
         "BMP thumb.bmp header corrupted, invalid data offset (20)"},
        // A negative height of a top-down file reads as a side of 65526.
        {with([](BmpFile& f) { f.height = -10; }),
         "Image thumb.bmp is too large: 2 x 65526 pixels, more than 16384 on a side"},
        {with([](BmpFile& f) { f.pixels.resize(15); }),
         "Image thumb.bmp is cut short: its pixels need 16 bytes, 15 are left"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(refusal(c.file), c.message);
    }
    // The zero bytes make the file longer than both headers, so the wrong id is what fails and not
    // a short read.
    MemoryStream notBitmap(raw("BN") + test::Bytes(60, '\0'), "thumb.bmp");
    EXPECT_EQ(
        test::errorOf<lang::Exception>([&] { img::ImageReader reader(&notBitmap, io::FILEFORMAT_BMP); }),
        "BMP thumb.bmp header corrupted, id invalid");
    // The 14-byte file header and the 4-byte size field can still be read. The remaining 40 - 4 =
    // 36 bytes of the information header cannot, as only 2 are left.
    MemoryStream cut(with([](BmpFile&) {}).bytes().substr(0, 20), "thumb.bmp");
    EXPECT_EQ(test::errorOf<lang::Exception>([&] { img::ImageReader reader(&cut, io::FILEFORMAT_BMP); }),
              "Failed to read 36 bytes from thumb.bmp");
    // Skipping from the end of the headers to the pixels takes 1000 - 54 = 946 bytes, but the
    // shortened file has only 6 more.
    MemoryStream farOffset(with([](BmpFile& f) { f.dataOffset = 1000; }).bytes().substr(0, 60), "thumb.bmp");
    EXPECT_EQ(
        test::errorOf<lang::Exception>([&] { img::ImageReader reader(&farOffset, io::FILEFORMAT_BMP); }),
        "Failed to read 946 bytes from thumb.bmp");
}

} // namespace
