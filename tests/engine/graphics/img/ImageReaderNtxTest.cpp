/*
 * Builds small NTX files in memory and checks how img::ImageReader opens them, converts their
 * pixels and words its refusals. The helpers give a valid direct-colour file and a valid paletted
 * one, and each test changes the fields it is about before turning the file into bytes. Header,
 * palette and body length are checked on opening, so refusals need no surface read. Some tests
 * also count the stream's reads around readSurface, which pins down how many rows are fetched at a
 * time.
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
using test::NtxFile;
using test::Pixels;
using test::raw;

// Names the stream tex.ntx because the expected messages quote that name. The reader is only
// constructed, so a fault found later, while reading a surface, would not show up here.
std::string refusal(const NtxFile& file)
{
    return test::errorOf<lang::Exception>(
        [&]
        {
            MemoryStream stream(file.bytes(), "tex.ntx");
            img::ImageReader reader(&stream, io::FILEFORMAT_NTX);
        });
}

// A valid file of 2 x 2 pixels at 4 bytes each, so the body is exactly 16 bytes. The refusal cases
// count on that number.
NtxFile direct()
{
    NtxFile file;
    file.width = 2;
    file.height = 2;
    file.format = SurfaceFormat::SURFACE_A8R8G8B8;
    file.body = raw("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10");
    return file;
}

// 16 entries of blue, green, red, alpha and an 8 x 32 image of indices.
NtxFile paletted()
{
    NtxFile file;
    file.width = 8;
    file.height = 32;
    file.format = SurfaceFormat::SURFACE_A8R8G8B8;
    file.paletteCount = 16;
    for (int i = 0; i < 16; ++i)
    {
        // Entry 5, for example, is 5, 10, 15, 250. No two entries are alike, so a wrong lookup
        // shows.
        file.body += test::Bytes{static_cast<char>(i), static_cast<char>(2 * i), static_cast<char>(3 * i),
                                 static_cast<char>(255 - i)};
    }
    for (int i = 0; i < 8 * 32; ++i)
    {
        // 7 and 16 share no factor, so any 16 indices in a row use every entry once, and none
        // reaches past the palette. The first row is 0, 7, 14, 5, 12, 3, 10, 1.
        file.body += static_cast<char>((i * 7) % 16);
    }
    return file;
}

TEST(ImageReaderNtx, VersionsAreChecked)
{
    // Both ends of the accepted range; 261 below is the first version past it.
    for (const int version : {259, 260})
    {
        NtxFile file = direct();
        file.version = version;
        MemoryStream stream(file.bytes());
        img::ImageReader reader(&stream, io::FILEFORMAT_NTX);
        EXPECT_EQ(test::readSurface(reader, SurfaceFormat::SURFACE_A8R8G8B8),
                  Pixels(file.body.begin(), file.body.end()))
            << version;
    }
    NtxFile later = direct();
    later.version = 261;
    EXPECT_EQ(refusal(later), "NTX file tex.ntx has incorrect version (261, expected to be from 259 to 260");
}

TEST(ImageReaderNtx, ASurfaceInTheFilesFormatIsReadInOneGo)
{
    const NtxFile file = direct();
    MemoryStream stream(file.bytes());
    img::ImageReader reader(&stream, io::FILEFORMAT_NTX);
    // Counted after the constructor, so that the header's reads are left out.
    const int before = stream.reads();
    EXPECT_EQ(test::readSurface(reader, SurfaceFormat::SURFACE_A8R8G8B8),
              Pixels(file.body.begin(), file.body.end()));
    EXPECT_EQ(stream.reads() - before, 1);
}

TEST(ImageReaderNtx, PalettedSurfacesExpandThroughTheirPalette)
{
    const NtxFile file = paletted();
    // Repeats the formula of paletted(); the two must be changed together.
    const auto entry = [](int index)
    {
        return Pixels({static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(2 * index),
                       static_cast<std::uint8_t>(3 * index), static_cast<std::uint8_t>(255 - index)});
    };

    // Into the palette's format the indices are looked up 16 rows at a time.
    MemoryStream stream(file.bytes());
    img::ImageReader reader(&stream, io::FILEFORMAT_NTX);
    EXPECT_EQ(reader.format(), SurfaceFormat::SURFACE_P8);
    EXPECT_EQ(reader.paletteFormat(), SurfaceFormat::SURFACE_A8R8G8B8);
    const int before = stream.reads();
    const Pixels looked = test::readSurface(reader, SurfaceFormat::SURFACE_A8R8G8B8);
    // 32 rows in blocks of 16 make two reads.
    EXPECT_EQ(stream.reads() - before, 2);
    ASSERT_EQ(looked.size(), 8u * 32 * 4);
    for (int i = 0; i < 8 * 32; ++i)
    {
        EXPECT_EQ(Pixels(looked.begin() + 4 * i, looked.begin() + 4 * i + 4), entry((i * 7) % 16)) << i;
    }

    // Into any other format row by row, with the same colours.
    MemoryStream again(file.bytes());
    // A reader hands out its single surface once, so the second conversion needs a new stream and
    // reader.
    img::ImageReader converting(&again, io::FILEFORMAT_NTX);
    const int start = again.reads();
    const Pixels converted = test::readSurface(converting, SurfaceFormat::SURFACE_A8B8G8R8);
    EXPECT_EQ(again.reads() - start, 32);
    for (int i = 0; i < 8 * 32; ++i)
    {
        const Pixels expected = entry((i * 7) % 16);
        // A8B8G8R8 puts red first, so bytes 0 and 2 change places: entry 5 becomes 15, 10, 5, 250.
        EXPECT_EQ(Pixels(converted.begin() + 4 * i, converted.begin() + 4 * i + 4),
                  Pixels({expected[2], expected[1], expected[0], expected[3]}))
            << i;
    }
}

TEST(ImageReaderNtx, CompressedBodiesReadAsPlainOnes)
{
    // N symbols are 2 N body bytes; a body of an odd length ends in a padded symbol.
    NtxFile odd;
    // Three one-byte pixels need two symbols, or 4 bytes, and the last byte is padding that must
    // not reach the image.
    odd.width = 3;
    odd.height = 1;
    odd.format = SurfaceFormat::SURFACE_L8;
    odd.body = raw("\x10\x20\x30");
    // Taken by value, because the loop body changes the file after its plain bytes have been made.
    for (NtxFile file : {direct(), paletted(), odd})
    {
        MemoryStream plainStream(file.bytes());
        img::ImageReader plain(&plainStream, io::FILEFORMAT_NTX);
        file.compressed = true;
        MemoryStream packedStream(file.bytes());
        img::ImageReader packed(&packedStream, io::FILEFORMAT_NTX);
        EXPECT_EQ(test::readSurface(packed, SurfaceFormat::SURFACE_A8R8G8B8),
                  test::readSurface(plain, SurfaceFormat::SURFACE_A8R8G8B8));
    }
}

TEST(ImageReaderNtx, RefusesWhatTheHeaderCannotDescribe)
{
    // Starts every case from a valid file, so the one change made is what causes the refusal.
    const auto with = [](auto change)
    {
        NtxFile file = direct();
        change(file);
        return file;
    };
    // The numbers follow from the 16-byte body. 257 palette entries are 1028 bytes, and the size
    // is refused before the missing bytes are noticed; 5 entries are within the limit but need 20
    // bytes. A width of 20000 is likewise reported as too large, not as cut short.
    const struct
    {
        NtxFile file;
        std::string message;
    } cases[] = {
        {with([](NtxFile& f) { f.format = 0; }), "NTX file tex.ntx has an unsupported pixel format (0)"},
        {with([](NtxFile& f) { f.format = SurfaceFormat::SURFACE_P8; }),
         "NTX file tex.ntx has an unsupported pixel format (11)"},
        {with([](NtxFile& f) { f.format = SurfaceFormat::SURFACE_DXT1; }),
         "NTX file tex.ntx has an unsupported pixel format (26)"},
        {with([](NtxFile& f) { f.format = SurfaceFormat::SURFACE_ETC1_RGB_4BPP; }),
         "NTX file tex.ntx has an unsupported pixel format (33)"},
        {with([](NtxFile& f) { f.format = SurfaceFormat::SURFACE_A16B16G16R16F; }),
         "NTX file tex.ntx has an unsupported pixel format (36)"},
        {with([](NtxFile& f) { f.format = 44; }), "NTX file tex.ntx has an unsupported pixel format (44)"},
        {with([](NtxFile& f) { f.paletteCount = 257; }),
         "NTX file tex.ntx has a palette of 1028 bytes, more than 1024"},
        {with([](NtxFile& f) { f.paletteCount = 5; }), "Failed to read 20 bytes from tex.ntx"},
        {with([](NtxFile& f) { f.width = 20000; }),
         "Image tex.ntx is too large: 20000 x 2 pixels, more than 16384 on a side"},
        {with([](NtxFile& f) { f.body.pop_back(); }),
         "Image tex.ntx is cut short: its pixels need 16 bytes, 15 are left"},
        {with(
             [](NtxFile& f)
             {
                 // 9 symbols stand for 18 bytes, more than the image can hold.
                 f.compressed = true;
                 f.symbols = 9;
             }),
         "NTX file tex.ntx has a compressed body of 9 symbols, more than its 16 bytes"},
        {with(
             [](NtxFile& f)
             {
                 // 7 symbols give only 14 of the 16 bytes, a count that passes the upper limit but
                 // cannot fill the image.
                 f.compressed = true;
                 f.symbols = 7;
             }),
         "NTX file tex.ntx has a corrupted compressed body"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(refusal(c.file), c.message);
    }

    const NtxFile file = direct();
    const test::Bytes header = file.bytes().substr(0, 10) + test::le16(2) + test::le16(0);
    // The count of 8 symbols agrees with the 16 bytes needed, so it is the packed data, six bytes
    // of 0xFF, that has to be refused.
    MemoryStream garbage(header + test::le32(8) + test::Bytes(6, '\xFF'), "tex.ntx");
    EXPECT_EQ(test::errorOf<lang::Exception>([&] { img::ImageReader reader(&garbage, io::FILEFORMAT_NTX); }),
              "NTX file tex.ntx has a corrupted compressed body");
}

TEST(ImageReaderNtx, AFullPaletteOfFourByteEntriesFits)
{
    NtxFile file;
    file.width = 1;
    file.height = 1;
    file.paletteCount = 256;
    // 1020 zero bytes fill entries 0 to 254, the next four are entry 255, and the last byte is the
    // single pixel's index. The palette is then 1024 bytes, exactly the limit, and the index 0xFF
    // must be taken as 255 and not as -1.
    file.body = test::Bytes(1020, '\0') + raw("\x0A\x0B\x0C\x0D\xFF");
    MemoryStream stream(file.bytes());
    img::ImageReader reader(&stream, io::FILEFORMAT_NTX);
    EXPECT_EQ(test::readSurface(reader, SurfaceFormat::SURFACE_A8R8G8B8), Pixels({0x0A, 0x0B, 0x0C, 0x0D}));
}

} // namespace
