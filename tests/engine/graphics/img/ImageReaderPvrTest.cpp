/*
 * Describes PVR textures field by field, opens them with img::ImageReader and checks the surfaces
 * that come out or the message of the refusal. A file may hold several faces with several mip
 * levels each, and the reader delivers them one by one in file order, moving to the next with each
 * readSurface. The header is checked against itself and against the bytes left when the reader is
 * constructed, so refusals need no surface read. Compressed pixel types are followed through to
 * the bytes delivered.
 */
#include "img/ImageReader.h"

#include "ImageFixtures.h"
#include "io/IOException.h"
#include "lang/Exception.h"
#include "support/ErrorMessage.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using gr::SurfaceFormat;
using test::MemoryStream;
using test::Pixels;
using test::PvrFile;

// The expected messages quote the name tex.pvr, so the stream must carry it.
std::string refusal(const test::Bytes& file)
{
    return test::errorOf<lang::Exception>(
        [&]
        {
            MemoryStream stream(file, "tex.pvr");
            img::ImageReader reader(&stream, io::FILEFORMAT_PVR);
        });
}

TEST(ImageReaderPvr, CubeMapsComeFaceByFaceLargestLevelFirst)
{
    // A 1 x 8 A8B8G8R8 cube map with 3 levels below the top: 8, 4, 2 and 1 pixels a face, each surface
    // filled with its own number.
    PvrFile file;
    file.width = 1;
    file.height = 8;
    // The count leaves out the top level: 3 here means 4 levels a face, and six faces give 24
    // surfaces.
    file.mipCount = 3;
    // The low byte is the pixel type; 0x1000 makes the reader report a cube map.
    file.flags = 0x1000 | 0x12;
    file.faces = 6;
    for (int surface = 0; surface < 24; ++surface)
    {
        // The remainder by 4 is the level within a face. Surface 5 is level 1 of the second face:
        // 4 pixels, so 16 bytes of value 5.
        file.data += test::Bytes(4 * (8 >> (surface % 4)), static_cast<char>(surface));
    }
    MemoryStream stream(file.bytes(), "tex.pvr");
    img::ImageReader reader(&stream, io::FILEFORMAT_PVR);
    EXPECT_EQ(reader.mipLevels(), 4);
    EXPECT_EQ(reader.surfaces(), 24);
    EXPECT_TRUE(reader.cubeMap());
    EXPECT_EQ(reader.format(), SurfaceFormat::SURFACE_A8B8G8R8);
    for (int surface = 0; surface < 24; ++surface)
    {
        // The index and size describe the surface about to be read, so they are checked before the
        // read moves them on.
        EXPECT_EQ(reader.surfaceIndex(), surface);
        // The width is already 1 at the top and must stay 1 on every level instead of halving to
        // 0.
        EXPECT_EQ(reader.surfaceWidth(), 1);
        EXPECT_EQ(reader.surfaceHeight(), 8 >> (surface % 4)) << surface;
        EXPECT_EQ(test::readSurface(reader, SurfaceFormat::SURFACE_A8B8G8R8),
                  Pixels(4 * (8 >> (surface % 4)), static_cast<std::uint8_t>(surface)));
    }
    EXPECT_EQ(
        test::errorOf<lang::Exception>([&] { test::readSurface(reader, SurfaceFormat::SURFACE_A8B8G8R8); }),
        "No surface left to read in tex.pvr");
}

TEST(ImageReaderPvr, PixelTypes)
{
    // For the PVRTC types 0x18 and 0x19 the extra flag 0x8000 chooses the format with alpha.
    const struct
    {
        unsigned flags;
        SurfaceFormat::SurfaceFormatType format;
    } cases[] = {{0x10, SurfaceFormat::SURFACE_R4G4B4A4},
                 {0x11, SurfaceFormat::SURFACE_R5G5B5A1},
                 {0x12, SurfaceFormat::SURFACE_A8B8G8R8},
                 {0x13, SurfaceFormat::SURFACE_R5G6B5},
                 {0x15, SurfaceFormat::SURFACE_B8G8R8},
                 {0x16, SurfaceFormat::SURFACE_L8},
                 {0x17, SurfaceFormat::SURFACE_A8L8},
                 {0x18, SurfaceFormat::SURFACE_RGB_PVRTC_GL_2BPP},
                 {0x8018, SurfaceFormat::SURFACE_RGBA_PVRTC_GL_2BPP},
                 {0x19, SurfaceFormat::SURFACE_RGB_PVRTC_GL_4BPP},
                 {0x8019, SurfaceFormat::SURFACE_RGBA_PVRTC_GL_4BPP},
                 {0x1A, SurfaceFormat::SURFACE_A8R8G8B8},
                 {0x36, SurfaceFormat::SURFACE_ETC1_RGB_4BPP}};
    for (const auto& c : cases)
    {
        PvrFile file;
        file.width = 8;
        file.height = 8;
        file.flags = c.flags;
        const SurfaceFormat format(c.format);
        // Sized by the format itself, so the length check passes for plain and block-compressed
        // types alike. The pixel values are not looked at.
        file.data = test::Bytes(format.getMemoryUsage(8, 8), '\x33');
        MemoryStream stream(file.bytes());
        const img::ImageReader reader(&stream, io::FILEFORMAT_PVR);
        EXPECT_EQ(reader.format(), c.format) << c.flags;
        EXPECT_EQ(reader.paletteFormat(), SurfaceFormat::SURFACE_UNKNOWN);
        EXPECT_FALSE(reader.cubeMap());
    }

    PvrFile unsupported;
    // 0x14 is the 20 that the expected message prints.
    unsupported.flags = 0x14;
    try
    {
        MemoryStream stream(unsupported.bytes(), "tex.pvr");
        img::ImageReader reader(&stream, io::FILEFORMAT_PVR);
        ADD_FAILURE() << "pixel type 0x14 read";
    }
    catch (const io::IOException&)
    {
        // Handlers are tried in order, so this one has to come before that for lang::Exception,
        // which would otherwise take the input error as well.
        ADD_FAILURE() << "the unsupported type is a general error, not an input error";
    }
    catch (const lang::Exception& error)
    {
        EXPECT_STREQ(error.getMessage().format().c_str(),
                     "Unsupported surface format 20 while reading PVR texture: tex.pvr");
    }
}

TEST(ImageReaderPvr, CompressedLevelsAreHandedOverOrDecoded)
{
    // PVRTC goes out unchanged whatever the destination; ETC1 unchanged into ETC1, decoded otherwise.
    PvrFile pvrtc;
    pvrtc.width = 8;
    pvrtc.height = 8;
    pvrtc.flags = 0x19;
    // 4 x 2 noise pixels of 4 bytes are 32 bytes, just what 8 x 8 pixels take at 4 bits each.
    const Pixels blocks = test::noise(4, 2, 7);
    pvrtc.data = test::Bytes(blocks.begin(), blocks.end());
    MemoryStream pvrtcStream(pvrtc.bytes());
    img::ImageReader pvrtcReader(&pvrtcStream, io::FILEFORMAT_PVR);
    const Pixels raw = test::readSurface(pvrtcReader, SurfaceFormat::SURFACE_A8B8G8R8);
    // A8B8G8R8 was asked for, yet the 32 compressed bytes come back and not 256 bytes of pixels.
    EXPECT_EQ(test::Bytes(raw.begin(), raw.end()), pvrtc.data);

    PvrFile etc;
    etc.width = 4;
    etc.height = 4;
    etc.flags = 0x36;
    // One ETC1 block of 8 bytes covers all 4 x 4 pixels.
    etc.data = test::raw("\x12\x34\x56\x78\x9A\xBC\xDE\xF0");
    for (const SurfaceFormat::SurfaceFormatType type :
         {SurfaceFormat::SURFACE_ETC1_RGB_4BPP, SurfaceFormat::SURFACE_A8R8G8B8})
    {
        MemoryStream stream(etc.bytes());
        img::ImageReader reader(&stream, io::FILEFORMAT_PVR);
        const SurfaceFormat format(type);
        Pixels expected(format.getMemoryUsage(4, 4));
        if (type == SurfaceFormat::SURFACE_ETC1_RGB_4BPP)
        {
            expected.assign(etc.data.begin(), etc.data.end());
        }
        else
        {
            // The row sizes are 16 bytes for four decoded pixels and 8 for a row of one block. The
            // expected pixels come from copyPixels, so this checks that the reader decodes as that
            // call does, not that the colours themselves are right.
            format.copyPixels(expected.data(), 16, SurfaceFormat(), nullptr,
                              SurfaceFormat::SURFACE_ETC1_RGB_4BPP, etc.data.data(), 8, SurfaceFormat(),
                              nullptr, 4, 4);
        }
        EXPECT_EQ(test::readSurface(reader, format), expected) << format.toString();
    }
}

TEST(ImageReaderPvr, HeadersLongerThanTheirFieldsAreSkipped)
{
    PvrFile file;
    file.width = 2;
    file.height = 1;
    // The fields take 52 bytes, so 12 more lie between them and the pixels. If they were not
    // skipped, the first pixels would be read from that gap.
    file.headerSize = 64;
    file.data = test::raw("\x01\x02\x03\x04\x05\x06\x07\x08");
    MemoryStream stream(file.bytes());
    img::ImageReader reader(&stream, io::FILEFORMAT_PVR);
    EXPECT_EQ(test::readSurface(reader, SurfaceFormat::SURFACE_A8B8G8R8), Pixels({1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(ImageReaderPvr, RefusesHeadersThatDoNotDescribeTheData)
{
    const auto with = [](auto change)
    {
        PvrFile file;
        file.width = 4;
        file.height = 2;
        // Room for a 4 x 2 level of 32 bytes and a 2 x 1 level of 8, 40 bytes together.
        file.data = test::Bytes(4 * 4 * 2 + 4 * 2 * 1, '\0');
        change(file);
        return file.bytes();
    };
    // A 4 x 2 texture has the levels 4 x 2, 2 x 1 and 1 x 1, so a mipCount of 3, meaning 4 levels,
    // is one too many. Six faces of 32 bytes need 192 where 40 are left. A header size of 44 is
    // below the 52 bytes of the fields; one of 100000 leaves 99948 to skip, which a file cut to
    // 100 bytes cannot supply.
    const struct
    {
        test::Bytes file;
        std::string message;
    } cases[] = {
        {with([](PvrFile& f) { f.headerSize = 44; }), "PVR texture tex.pvr has an invalid header size (44)"},
        {with([](PvrFile& f) { f.mipCount = 3; }),
         "PVR texture tex.pvr has 4 mip levels, more than the 3 of a 4 x 2 texture"},
        {with([](PvrFile& f) { f.mipCount = 1000; }),
         "PVR texture tex.pvr has 1001 mip levels, more than the 3 of a 4 x 2 texture"},
        {with([](PvrFile& f) { f.faces = 0; }), "PVR texture tex.pvr has an invalid number of surfaces (0)"},
        {with([](PvrFile& f) { f.faces = 7; }), "PVR texture tex.pvr has an invalid number of surfaces (7)"},
        {with([](PvrFile& f) { f.width = 16385; }),
         "Image tex.pvr is too large: 16385 x 2 pixels, more than 16384 on a side"},
        {with([](PvrFile& f) { f.faces = 6; }),
         "Image tex.pvr is cut short: its pixels need 192 bytes, 40 are left"},
        {with([](PvrFile& f) { f.headerSize = 100000; }).substr(0, 100),
         "Failed to read 99948 bytes from tex.pvr"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(refusal(c.file), c.message);
    }
}

} // namespace
