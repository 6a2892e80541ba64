/*
 * Checks the JPEG writer through what reaches its output stream: the decoded colours, the sizes of
 * the writes, and the error when the stream or the image size is at fault. The recording stream
 * keeps both the bytes and the length of each write, which makes the buffering visible. Compressed
 * bytes are compared with each other, while colours are compared after decoding and within a
 * tolerance.
 */
#include "img/ImageWriter.h"

#include "ImageFixtures.h"
#include "img/ImageReader.h"
#include "io/FileNotFoundException.h"
#include "io/IOException.h"
#include "lang/Exception.h"
#include "support/ErrorMessage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

namespace
{

using gr::SurfaceFormat;
using test::Pixels;
using test::RecordingOutputStream;

// B8G8R8 puts the bytes in the order red, green, blue, the reverse of what the writer takes.
Pixels decode(const test::Bytes& file)
{
    test::MemoryStream stream(file, "written.jpg");
    img::ImageReader reader(&stream, io::FILEFORMAT_JPG);
    return test::readSurface(reader, SurfaceFormat::SURFACE_B8G8R8);
}

TEST(ImageWriter, TakesBlueGreenRedBytesAndIgnoresTheFourth)
{
    Pixels pixels;
    for (int i = 0; i < 8 * 8; ++i)
    {
        // The fourth byte runs from 0 to 252 over the image. If it affected the colour, the flat
        // picture would come back uneven.
        pixels.insert(pixels.end(), {0x10, 0x20, 0x30, static_cast<std::uint8_t>(i * 4)});
    }
    const Pixels rgb = decode(test::jpegFile(pixels, 8, 8));
    ASSERT_EQ(rgb.size(), 8u * 8 * 3);
    for (size_t i = 0; i < rgb.size(); i += 3)
    {
        // JPEG is lossy, so a difference of 2 is allowed. Red is expected to be 0x30, the third
        // input byte.
        EXPECT_NEAR(rgb[i], 0x30, 2) << i;
        EXPECT_NEAR(rgb[i + 1], 0x20, 2) << i;
        EXPECT_NEAR(rgb[i + 2], 0x10, 2) << i;
    }
}

TEST(ImageWriter, WritesWholeBuffersAndTheRestAtTheEnd)
{
    RecordingOutputStream small;
    // A flat picture compresses to less than one buffer, so the single write at the end carries
    // the whole file.
    const Pixels flat(32 * 32 * 4, 0x80);
    img::ImageWriter::writeJPG(&small, flat.data(), 32, 32, SurfaceFormat(), 100);
    EXPECT_EQ(small.writes, std::vector<int>({static_cast<int>(small.bytes.size())}));

    RecordingOutputStream large;
    // Noise hardly compresses. More than 40000 bytes exceed two buffers of 16384, which guarantees
    // at least two full writes before the last one.
    const Pixels noise = test::noise(160, 160, 9);
    img::ImageWriter::writeJPG(&large, noise.data(), 160, 160, SurfaceFormat(), 100);
    ASSERT_GT(large.bytes.size(), 40000u);
    for (size_t i = 0; i + 1 < large.writes.size(); ++i)
    {
        EXPECT_EQ(large.writes[i], 16384) << i;
    }
    // The final write must not be empty, not even if the file ended exactly on a buffer boundary.
    EXPECT_GT(large.writes.back(), 0);
    EXPECT_LE(large.writes.back(), 16384);
    EXPECT_EQ(std::accumulate(large.writes.begin(), large.writes.end(), 0),
              static_cast<int>(large.bytes.size()));
}

TEST(ImageWriter, TheFormatArgumentChangesNothing)
{
    const Pixels noise = test::noise(24, 16, 2);
    RecordingOutputStream a;
    RecordingOutputStream b;
    img::ImageWriter::writeJPG(&a, noise.data(), 24, 16, SurfaceFormat::SURFACE_A8R8G8B8, 90);
    img::ImageWriter::writeJPG(&b, noise.data(), 24, 16, SurfaceFormat::SURFACE_R5G6B5, 90);
    EXPECT_EQ(a.bytes, b.bytes);
}

TEST(ImageWriter, AStreamThatFailsPassesItsErrorOut)
{
    // The sanitizer build reports a compressor left unreleased on this path.
    const Pixels noise = test::noise(160, 160, 9);
    RecordingOutputStream failing(2);
    try
    {
        img::ImageWriter::writeJPG(&failing, noise.data(), 160, 160, SurfaceFormat(), 100);
        ADD_FAILURE() << "wrote through a failing stream";
    }
    catch (const io::IOException& error)
    {
        EXPECT_STREQ(error.getMessage().format().c_str(), "disk full");
    }
    // The second write is recorded and then fails. No third entry may follow, since the writer has
    // to stop at the first error.
    EXPECT_EQ(failing.writes, std::vector<int>({16384, 16384}));

    // This picture fits into one buffer, so here the error comes from the final write and not from
    // a full buffer.
    RecordingOutputStream last(1);
    const Pixels flat(8 * 8 * 4, 0);
    EXPECT_EQ(test::errorOf<lang::Exception>(
                  [&] { img::ImageWriter::writeJPG(&last, flat.data(), 8, 8, SurfaceFormat(), 100); }),
              "disk full");
}

TEST(ImageWriter, RefusesSizesTheLibraryCannotTake)
{
    const Pixels pixel(4, 0);
    // 65501 is one more than the JPEG library's limit for a side. The picture holds just one
    // pixel, so the size has to be refused before pixel rows are read.
    for (const auto& size : {std::pair<int, int>{0, 1}, {1, 0}, {-3, 5}, {65501, 1}})
    {
        RecordingOutputStream out;
        EXPECT_EQ(test::errorOf<lang::Exception>(
                      [&] {
                          img::ImageWriter::writeJPG(&out, pixel.data(), size.first, size.second,
                                                     SurfaceFormat(), 100);
                      }),
                  "Cannot write a JPEG of " + std::to_string(size.first) + " x " +
                      std::to_string(size.second) + " pixels to recording");
        EXPECT_TRUE(out.writes.empty());
    }
}

TEST(ImageWriter, WritesAFileByPath)
{
    const test::TempDir temp;
    const Pixels noise = test::noise(20, 10, 3);
    img::ImageWriter::writeJPG(lang::String(temp.file("thumb.jpg").c_str()), noise.data(), 20, 10,
                               SurfaceFormat(), 100);
    RecordingOutputStream same;
    img::ImageWriter::writeJPG(&same, noise.data(), 20, 10, SurfaceFormat(), 100);
    // Both overloads must produce the same bytes; the one with a path differs in where they go.
    EXPECT_EQ(test::TempDir::read(temp.file("thumb.jpg")), same.bytes);

    const std::string missing = temp.file("no/such/folder/thumb.jpg");
    try
    {
        // A missing folder is not created. Catching the exact type matters, as callers can tell
        // this error from a failed write.
        img::ImageWriter::writeJPG(lang::String(missing.c_str()), noise.data(), 20, 10, SurfaceFormat(), 100);
        ADD_FAILURE() << "wrote into a missing folder";
    }
    catch (const io::FileNotFoundException& error)
    {
        EXPECT_EQ(std::string(error.getMessage().format().c_str()),
                  "Failed to open " + missing + " for writing");
    }
}

} // namespace
