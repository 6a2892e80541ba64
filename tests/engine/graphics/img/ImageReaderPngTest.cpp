/*
 * Writes PNG files in memory and checks the format, palette and pixels that img::ImageReader
 * reports, and the errors it throws for bad input. The image data is decoded while the reader is
 * constructed, so damage anywhere in it surfaces there, and readSurface then only delivers or
 * converts the pixels. Faults are told apart by their message: signature, libpng decoding, size
 * limit, implausibly short data, or the stream's own error.
 */
#include "img/ImageReader.h"

#include "ImageFixtures.h"
#include "io/IOException.h"
#include "lang/Exception.h"
#include "support/ErrorMessage.h"

#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <cstring>
#include <string>

namespace
{

using gr::SurfaceFormat;
using test::MemoryStream;
using test::Pixels;
using test::PngFile;
using test::raw;

Pixels read(const test::Bytes& file, SurfaceFormat format)
{
    MemoryStream stream(file, "thumb.png");
    img::ImageReader reader(&stream, io::FILEFORMAT_PNG);
    return test::readSurface(reader, format);
}

// Constructing the reader is enough to meet a fault in the image data, so no surface is read.
std::string refusal(const test::Bytes& file)
{
    return test::errorOf<lang::Exception>(
        [&]
        {
            MemoryStream stream(file, "thumb.png");
            img::ImageReader reader(&stream, io::FILEFORMAT_PNG);
        });
}

// Makes a row of three pixels using entries 0, 1 and 2, which are red, green and blue. An alpha
// list shorter than the palette leaves the remaining entries opaque.
PngFile palette(int bitDepth, const test::Bytes& alphas)
{
    PngFile file;
    file.width = 3;
    file.colorType = PNG_COLOR_TYPE_PALETTE;
    file.bitDepth = bitDepth;
    // The data holds zero bytes, at which a string made from a plain literal would end.
    file.palette = raw("\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF");
    file.alphas = alphas;
    // At 4 bits the indices are packed high half first: 0x01 0x20 is 0, 1, 2 and an unused 0. At 8
    // bits each index has its own byte.
    file.rows = {bitDepth == 4 ? raw("\x01\x20") : raw("\x00\x01\x02")};
    return file;
}

// A square RGBA picture of the pixels.
PngFile picture(int side, const Pixels& pixels)
{
    PngFile file;
    file.width = side;
    file.height = side;
    const int rowBytes = 4 * side;
    for (int y = 0; y < side; ++y)
    {
        file.rows.push_back(test::Bytes(pixels.begin() + rowBytes * y, pixels.begin() + rowBytes * (y + 1)));
    }
    return file;
}

// The file with its header's size replaced and the header's checksum made right again.
test::Bytes withSize(test::Bytes file, unsigned width, unsigned height)
{
    const test::Bytes be = {static_cast<char>(width >> 24),  static_cast<char>(width >> 16),
                            static_cast<char>(width >> 8),   static_cast<char>(width),
                            static_cast<char>(height >> 24), static_cast<char>(height >> 16),
                            static_cast<char>(height >> 8),  static_cast<char>(height)};
    // The header's data starts at 16, after the 8-byte signature, a 4-byte length and the 4-byte
    // chunk type; width and height are its first 8 bytes.
    file.replace(16, 8, be);
    // The checksum covers the chunk type and the 13 data bytes, 17 in all from offset 12, and is
    // stored right behind them at 29. It has to be computed after the size is replaced, or libpng
    // would stop at a CRC error before the size is looked at.
    const unsigned crc =
        static_cast<unsigned>(crc32(0, reinterpret_cast<const Bytef*>(file.data() + 12), 17));
    file.replace(29, 4,
                 {static_cast<char>(crc >> 24), static_cast<char>(crc >> 16), static_cast<char>(crc >> 8),
                  static_cast<char>(crc)});
    return file;
}

TEST(ImageReaderPng, FourBitPaletteImagesExpandToColour)
{
    MemoryStream plain(palette(4, "").bytes());
    img::ImageReader reader(&plain, io::FILEFORMAT_PNG);
    EXPECT_EQ(reader.format(), SurfaceFormat::SURFACE_B8G8R8);
    EXPECT_EQ(reader.paletteFormat(), SurfaceFormat::SURFACE_UNKNOWN);
    // Three pixels of three bytes, red first.
    EXPECT_EQ(test::readSurface(reader, SurfaceFormat::SURFACE_B8G8R8),
              Pixels({255, 0, 0, 0, 255, 0, 0, 0, 255}));

    MemoryStream transparent(palette(4, raw("\x80\x00")).bytes());
    img::ImageReader alphaReader(&transparent, io::FILEFORMAT_PNG);
    EXPECT_EQ(alphaReader.format(), SurfaceFormat::SURFACE_A8B8G8R8);
    // The two alphas given go to red and green; blue has none and gets 255.
    EXPECT_EQ(test::readSurface(alphaReader, SurfaceFormat::SURFACE_A8B8G8R8),
              Pixels({255, 0, 0, 0x80, 0, 255, 0, 0, 0, 0, 255, 255}));
}

TEST(ImageReaderPng, EightBitPaletteImagesStayPaletted)
{
    MemoryStream stream(palette(8, raw("\x80")).bytes());
    img::ImageReader reader(&stream, io::FILEFORMAT_PNG);
    EXPECT_EQ(reader.format(), SurfaceFormat::SURFACE_P8);
    EXPECT_EQ(reader.paletteFormat(), SurfaceFormat::SURFACE_A8R8G8B8);
    const unsigned char* const entries = static_cast<const unsigned char*>(reader.paletteData());
    // Blue, green, red, alpha; the tRNS alpha on the first entry, entries the file does not set all 0xFF.
    EXPECT_EQ(Pixels(entries, entries + 16),
              Pixels({0, 0, 255, 0x80, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255}));
    // The palette is 256 entries of 4 bytes however few the file sets, so the last one starts at
    // 1020.
    EXPECT_EQ(Pixels(entries + 1020, entries + 1024), Pixels({255, 255, 255, 255}));
    EXPECT_EQ(test::readSurface(reader, SurfaceFormat::SURFACE_P8), Pixels({0, 1, 2}));
}

TEST(ImageReaderPng, ColourTypesAndDepths)
{
    const auto file = [](int colorType, int bitDepth, int width, const test::Bytes& row, bool transparent)
    {
        PngFile png;
        png.width = width;
        png.colorType = colorType;
        png.bitDepth = bitDepth;
        png.rows = {row};
        png.transparentColor = transparent;
        return png.bytes();
    };
    // Pixels are expected in the reader's own format. The 2-bit row 0x1B is 00 01 10 11, and each
    // step is scaled by 85 to fill 0 to 255. 16-bit samples keep their high byte, so 0x1234
    // becomes 0x12. A single transparent grey or colour adds no alpha channel: the format stays
    // the same as without it.
    const struct
    {
        const char* what;
        test::Bytes file;
        SurfaceFormat::SurfaceFormatType format;
        Pixels pixels;
    } cases[] = {
        {"grey",
         file(PNG_COLOR_TYPE_GRAY, 8, 2, raw("\x10\xF0"), false),
         SurfaceFormat::SURFACE_L8,
         {0x10, 0xF0}},
        {"2-bit grey",
         file(PNG_COLOR_TYPE_GRAY, 2, 4, raw("\x1B"), false),
         SurfaceFormat::SURFACE_L8,
         {0, 85, 170, 255}},
        {"grey with a transparent grey",
         file(PNG_COLOR_TYPE_GRAY, 8, 1, raw("\x00"), true),
         SurfaceFormat::SURFACE_L8,
         {0}},
        {"grey and alpha",
         file(PNG_COLOR_TYPE_GRAY_ALPHA, 8, 1, raw("\x10\x80"), false),
         SurfaceFormat::SURFACE_A8L8,
         {0x10, 0x80}},
        {"RGB",
         file(PNG_COLOR_TYPE_RGB, 8, 1, raw("\x01\x02\x03"), false),
         SurfaceFormat::SURFACE_B8G8R8,
         {1, 2, 3}},
        {"RGB with a transparent colour",
         file(PNG_COLOR_TYPE_RGB, 8, 1, raw("\x01\x02\x03"), true),
         SurfaceFormat::SURFACE_B8G8R8,
         {1, 2, 3}},
        {"16-bit RGBA",
         file(PNG_COLOR_TYPE_RGB_ALPHA, 16, 1, raw("\x12\x34\x56\x78\x9A\xBC\xDE\xF0"), false),
         SurfaceFormat::SURFACE_A8B8G8R8,
         {0x12, 0x56, 0x9A, 0xDE}},
    };
    for (const auto& c : cases)
    {
        MemoryStream stream(c.file);
        img::ImageReader reader(&stream, io::FILEFORMAT_PNG);
        EXPECT_EQ(reader.format(), c.format) << c.what;
        EXPECT_EQ(reader.paletteFormat(), SurfaceFormat::SURFACE_UNKNOWN) << c.what;
        EXPECT_EQ(test::readSurface(reader, reader.format()), c.pixels) << c.what;
    }
}

TEST(ImageReaderPng, InterlacedImagesReadAsPlainOnes)
{
    // Interlacing works in tiles of 8 x 8, so a side of 9 also covers tiles that are only partly
    // filled.
    const Pixels noise = test::noise(9, 9, 11);
    PngFile file = picture(9, noise);
    const Pixels plain = read(file.bytes(), SurfaceFormat::SURFACE_A8B8G8R8);
    // Checked against the source first, so that the interlaced result is compared with known
    // pixels.
    EXPECT_EQ(plain, noise);
    file.interlaced = true;
    EXPECT_EQ(read(file.bytes(), SurfaceFormat::SURFACE_A8B8G8R8), plain);
    // Converted on delivery: A8R8G8B8 swaps red and blue.
    const Pixels swapped = read(file.bytes(), SurfaceFormat::SURFACE_A8R8G8B8);
    EXPECT_EQ(Pixels(swapped.begin(), swapped.begin() + 4), Pixels({noise[2], noise[1], noise[0], noise[3]}));
}

TEST(ImageReaderPng, RefusesWhatIsNotAReadablePng)
{
    PngFile small;
    small.width = 2;
    small.height = 2;
    small.rows = {test::Bytes(8, '\x11'), test::Bytes(8, '\x22')};
    const test::Bytes good = small.bytes();

    EXPECT_EQ(refusal("GIF89a" + test::Bytes(40, '\0')),
              "png_check_sig failed while loading \"thumb.png\". File is not png?");
    // Fewer bytes than the 8 of a signature count as a wrong signature, not as a short read.
    EXPECT_EQ(refusal(good.substr(0, 5)),
              "png_check_sig failed while loading \"thumb.png\". File is not png?");
    // A file that ends early gives the stream's own message.
    EXPECT_EQ(refusal(good.substr(0, good.size() - 20)).rfind("Failed to read ", 0), 0u);
    test::Bytes damaged = good;
    // Offset 20 is the first byte of the height. The checksum is left as it was, so libpng reports
    // the header before the changed size matters.
    damaged[20] ^= 0x01;
    EXPECT_EQ(refusal(damaged), "png decoding failed while loading \"thumb.png\": IHDR: CRC error");

    PngFile wide;
    wide.width = 16385;
    wide.colorType = PNG_COLOR_TYPE_GRAY;
    // One grey byte a pixel makes this a complete, well-formed file, so its width is the only
    // ground for refusal.
    wide.rows = {test::Bytes(16385, '\0')};
    EXPECT_EQ(refusal(wide.bytes()),
              "Image thumb.png is too large: 16385 x 1 pixels, more than 16384 on a side");
    // A few bytes cannot inflate to a gigabyte: refused before the rows are allocated.
    EXPECT_EQ(
        refusal(withSize(good, 16384, 16384)).rfind("Image thumb.png is cut short: its pixels need ", 0), 0u);
    // At 8 x 2 the rows need 66 bytes with their filter bytes, but the data inflates to 18. That
    // gap is too small for the early check, so libpng finds it. Only the start of the message is
    // compared, as the rest is libpng's wording.
    EXPECT_EQ(refusal(withSize(good, 8, 2)).rfind("png decoding failed while loading \"thumb.png\": ", 0),
              0u);
}

TEST(ImageReaderPng, AStreamErrorPassesUnchanged)
{
    const PngFile file = picture(64, test::noise(64, 64, 5));
    MemoryStream stream(file.bytes(), "thumb.png");
    // Noise hardly compresses, so the file is far longer than 1000 bytes and the error falls
    // inside the image data.
    stream.failAt(1000);
    try
    {
        img::ImageReader reader(&stream, io::FILEFORMAT_PNG);
        ADD_FAILURE() << "read through a failing stream";
    }
    catch (const io::IOException& error)
    {
        // Both the type and the text must survive the way through libpng; the JPEG reader, by
        // contrast, replaces them with its own failure.
        EXPECT_STREQ(error.getMessage().format().c_str(), "disk gone");
    }
}

} // namespace
