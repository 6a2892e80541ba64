/*
 * Runs the built image-tool program as a separate process on small pictures made in memory and
 * written to a temporary folder. The info tests compare the printed JSON exactly, while the
 * convert and render tests read the resulting PNG back with libpng and compare pixels. Each run()
 * replaces the captured text, so it is checked before the next command. Exit status 1 means a file
 * was refused and 2 means the command line was.
 */
#include "ImageFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <png.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{

using test::raw;

// The bitmap below as RGBA bytes, top row first.
const std::vector<unsigned char> BITMAP_RGBA = {255, 0,   0,   255, 0, 255, 0, 255, 0,   0,   255, 255,
                                                255, 255, 255, 255, 0, 0,   0, 255, 128, 128, 128, 255};

// Each test gets its own instance, and with it its own temporary folder and captured text.
class ImageTool : public ::testing::Test
{
protected:
    // Gives the exit status, or -1 if the command did not end by exiting. The arguments are pasted
    // into a shell command as they are, so the paths in them must not need quoting.
    int run(const std::string& arguments)
    {
        const std::string command = std::string(LU4M_BIN_DIR) + "/image-tool " + arguments + " >" +
                                    temp.file("out.txt") + " 2>" + temp.file("err.txt");
        const int status = std::system(command.c_str());
        output = test::TempDir::read(temp.file("out.txt"));
        errors = test::TempDir::read(temp.file("err.txt"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // A 3 x 2 picture stored bottom row first: red, green, blue over white, black, grey (BITMAP_RGBA).
    std::string bitmap()
    {
        test::BmpFile file;
        file.width = 3;
        file.height = 2;
        // Pixels are stored blue, green, red, and a row is padded to a multiple of four bytes: 3 *
        // 3 = 9 bytes of colour plus 3 of padding.
        file.pixels = raw("\xFF\xFF\xFF\x00\x00\x00\x80\x80\x80\0\0\0"
                          "\x00\x00\xFF\x00\xFF\x00\xFF\x00\x00\0\0\0");
        return temp.write("picture.bmp", file.bytes());
    }

    // Decodes to tightly packed RGBA, top row first, whatever the file's own layout is. If the
    // file cannot be opened as a PNG the result is empty, so tests compare the size before they
    // index it.
    static std::vector<unsigned char> readPng(const std::string& path, int* width, int* height)
    {
        png_image image{};
        // libpng's simplified API rejects an image structure whose version is not set.
        image.version = PNG_IMAGE_VERSION;
        std::vector<unsigned char> pixels;
        if (png_image_begin_read_from_file(&image, path.c_str()))
        {
            // Has to come before the size is computed, because PNG_IMAGE_SIZE depends on the
            // requested format.
            image.format = PNG_FORMAT_RGBA;
            pixels.resize(PNG_IMAGE_SIZE(image));
            png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
        }
        *width = static_cast<int>(image.width);
        *height = static_cast<int>(image.height);
        return pixels;
    }

    test::TempDir temp;
    std::string output;
    std::string errors;
};

TEST_F(ImageTool, InfoPrintsWhatTheReaderReports)
{
    ASSERT_EQ(run("info " + bitmap()), 0) << errors;
    EXPECT_EQ(output, "{\"format\": \"R8G8B8\", \"paletteFormat\": \"UNKNOWN\", \"width\": 3, \"height\": 2, "
                      "\"mipLevels\": 1, \"surfaces\": 1, \"cubeMap\": false}\n");

    test::PvrFile cube;
    cube.width = 2;
    cube.height = 2;
    cube.mipCount = 1;
    cube.flags = 0x1000 | 0x13;
    cube.faces = 6;
    // One face needs 2 * 2 * 2 = 8 bytes for the base level and 2 for the 1 x 1 level, at two
    // bytes per pixel, so six faces take 6 * 10.
    cube.data = test::Bytes(6 * 10, '\0');
    ASSERT_EQ(run("info " + temp.write("sky.pvr", cube.bytes())), 0) << errors;
    // The file's mip count of 1 leaves out the base level, so two levels are reported, and 6 faces
    // * 2 levels give 12 surfaces.
    EXPECT_EQ(output, "{\"format\": \"R5G6B5\", \"paletteFormat\": \"UNKNOWN\", \"width\": 2, \"height\": 2, "
                      "\"mipLevels\": 2, \"surfaces\": 12, \"cubeMap\": true}\n");
}

TEST_F(ImageTool, ConvertsToPngAndJpeg)
{
    ASSERT_EQ(run("convert " + bitmap() + " " + temp.file("picture.png")), 0) << errors;
    int width = 0;
    int height = 0;
    EXPECT_EQ(readPng(temp.file("picture.png"), &width, &height), BITMAP_RGBA);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);

    // A picture of one flat value keeps JPEG losses small enough for a narrow tolerance, even at
    // quality 50.
    const test::Bytes flat = test::jpegFile(test::Pixels(16 * 16 * 4, 0x60), 16, 16);
    const std::string jpeg = temp.write("flat.jpg", flat);
    ASSERT_EQ(run("convert " + jpeg + " " + temp.file("again.jpg") + " --quality 50"), 0) << errors;
    ASSERT_EQ(run("info " + temp.file("again.jpg")), 0) << errors;
    EXPECT_EQ(output,
              "{\"format\": \"B8G8R8\", \"paletteFormat\": \"UNKNOWN\", \"width\": 16, \"height\": 16, "
              "\"mipLevels\": 1, \"surfaces\": 1, \"cubeMap\": false}\n");
    // The JPEG is turned into a PNG because readPng() is the only pixel reader the fixture has.
    ASSERT_EQ(run("convert " + temp.file("again.jpg") + " " + temp.file("again.png")), 0) << errors;
    const std::vector<unsigned char> pixels = readPng(temp.file("again.png"), &width, &height);
    ASSERT_EQ(pixels.size(), 16u * 16 * 4);
    EXPECT_NEAR(pixels[0], 0x60, 3);
    // JPEG has no alpha channel, so the converted picture must come out opaque.
    EXPECT_EQ(pixels[3], 255);
}

TEST_F(ImageTool, RefusedFilesExitWithTheReadersMessage)
{
    // A bitmap starts with "BM", so the wrong second letter makes the identifier check fail before
    // the zeros behind it matter.
    const std::string bad = temp.write("bad.bmp", "BN" + test::Bytes(60, '\0'));
    EXPECT_EQ(run("info " + bad), 1);
    EXPECT_EQ(errors, "image-tool: BMP " + bad + " header corrupted, id invalid\n");
    // Both commands must give the same message for the same broken file.
    EXPECT_EQ(run("convert " + bad + " " + temp.file("out.png")), 1);
    EXPECT_EQ(errors, "image-tool: BMP " + bad + " header corrupted, id invalid\n");

    const std::string gif = temp.write("anim.gif", "GIF89a");
    EXPECT_EQ(run("info " + gif), 1);
    EXPECT_EQ(errors, "image-tool: Unsupported image file format while reading " + gif + "\n");
    EXPECT_EQ(run("info " + temp.file("missing.png")), 1);
    EXPECT_EQ(errors, "image-tool: Failed to open " + temp.file("missing.png") + "\n");

    test::PvrFile pvrtc;
    pvrtc.width = 8;
    pvrtc.height = 8;
    pvrtc.flags = 0x19;
    // At 4 bits per pixel an 8 x 8 picture takes 64 / 2 = 32 bytes, so the data is complete and
    // the refusal concerns the pixel format alone.
    pvrtc.data = test::Bytes(32, '\0');
    const std::string compressed = temp.write("tex.pvr", pvrtc.bytes());
    EXPECT_EQ(run("convert " + compressed + " " + temp.file("tex.png")), 1);
    EXPECT_EQ(errors,
              "image-tool: " + compressed +
                  ": RGB_PVRTC_GL_4BPP pixels are handed to the GPU as they are and cannot be converted\n");
}

// ---- render: the picture drawn through the engine's GL context on a headless surface

TEST_F(ImageTool, RendersOpaquePicturesWithTheirColours)
{
    // Without --size the canvas takes the size of the picture, so the result can be compared with
    // the bitmap as a whole.
    ASSERT_EQ(run("render " + bitmap() + " " + temp.file("drawn.png")), 0) << errors;
    int width = 0;
    int height = 0;
    EXPECT_EQ(readPng(temp.file("drawn.png"), &width, &height), BITMAP_RGBA);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);

    // A 32-bit bitmap's fourth byte is no alpha.
    test::BmpFile wide;
    wide.width = 2;
    wide.height = 1;
    wide.bits = 32;
    // The fourth bytes are 0 and 0x7F; read as alpha they would make the pixels transparent or
    // faint, and the background would show.
    wide.pixels = raw("\x10\x20\x30\x00\xF0\xE0\xD0\x7F");
    ASSERT_EQ(run("render " + temp.write("wide.bmp", wide.bytes()) + " " + temp.file("wide.png") +
                  " --size 4x3 --at 1,1 --background FF0000FF"),
              0)
        << errors;
    const std::vector<unsigned char> pixels = readPng(temp.file("wide.png"), &width, &height);
    ASSERT_EQ(pixels.size(), 4u * 3 * 4);
    // The factor 4 in the row offset is the canvas width from --size 4x3, not the width of the
    // picture.
    auto at = [&](int x, int y)
    { return std::vector<unsigned char>(&pixels[(y * 4 + x) * 4], &pixels[(y * 4 + x) * 4 + 4]); };
    // The background is written alpha first: FF0000FF is opaque blue, while read as RGBA it would
    // be red.
    EXPECT_EQ(at(0, 0), (std::vector<unsigned char>{0, 0, 255, 255}));
    EXPECT_EQ(at(1, 1), (std::vector<unsigned char>{0x30, 0x20, 0x10, 255}));
    EXPECT_EQ(at(2, 1), (std::vector<unsigned char>{0xD0, 0xE0, 0xF0, 255}));
    // This pixel and the next lie just right of and just below the 2 x 1 picture, so they show
    // that it is neither stretched nor repeated.
    EXPECT_EQ(at(3, 1), (std::vector<unsigned char>{0, 0, 255, 255}));
    EXPECT_EQ(at(1, 2), (std::vector<unsigned char>{0, 0, 255, 255}));
}

TEST_F(ImageTool, RendersAlphaAsTheSpriteShaderBlendsIt)
{
    // Half-transparent red, fully transparent black, opaque brown; blended as colour + (1 - alpha) x
    // background.
    test::TgaFile file;
    file.width = 3;
    file.height = 1;
    file.bits = 32;
    file.descriptor = 8;
    // The bytes of a pixel run blue, green, red, alpha, so 00 32 64 FF is the opaque brown (100,
    // 50, 0).
    file.pixels = raw("\x00\x00\xFF\x80\x00\x00\x00\x00\x00\x32\x64\xFF");
    const std::string tga = temp.write("sprite.tga", file.bytes());
    ASSERT_EQ(run("render " + tga + " " + temp.file("sprite.png") + " --background FFFFFFFF"), 0) << errors;
    int width = 0;
    int height = 0;
    const std::vector<unsigned char> pixels = readPng(temp.file("sprite.png"), &width, &height);
    ASSERT_EQ(pixels.size(), 3u * 4);
    // Alpha 0x80 is 128 of 255. Red becomes 128 + 127 = 255 over white, while green and blue keep
    // just the background's share of 127.
    EXPECT_EQ(pixels[0], 255);
    EXPECT_NEAR(pixels[1], 127, 1);
    EXPECT_NEAR(pixels[2], 127, 1);
    EXPECT_EQ(std::vector<unsigned char>(pixels.begin() + 4, pixels.begin() + 8),
              (std::vector<unsigned char>{255, 255, 255, 255}));
    EXPECT_EQ(std::vector<unsigned char>(pixels.begin() + 8, pixels.end()),
              (std::vector<unsigned char>{100, 50, 0, 255}));

    // The alpha factor fades an opaque picture over the background.
    ASSERT_EQ(run("render " + bitmap() + " " + temp.file("faded.png") + " --alpha 0.5"), 0) << errors;
    const std::vector<unsigned char> faded = readPng(temp.file("faded.png"), &width, &height);
    ASSERT_EQ(faded.size(), 3u * 2 * 4);
    // With no --background the picture fades towards opaque black: 255 * 0.5 is about 128, green
    // stays 0 and the alpha stays 255.
    EXPECT_NEAR(faded[0], 128, 1);
    EXPECT_EQ(faded[1], 0);
    EXPECT_EQ(faded[3], 255);
}

TEST_F(ImageTool, RenderRefusesWhatTheEngineRefuses)
{
    const std::string bad = temp.write("bad.bmp", "BN" + test::Bytes(60, '\0'));
    EXPECT_EQ(run("render " + bad + " " + temp.file("out.png")), 1);
    EXPECT_EQ(errors, "image-tool: BMP " + bad + " header corrupted, id invalid\n");
    // Giving --size means the canvas does not depend on the picture, yet the missing file must
    // still be reported.
    EXPECT_EQ(run("render " + temp.file("missing.bmp") + " " + temp.file("out.png") + " --size 4x4"), 1);
    EXPECT_EQ(errors, "image-tool: Failed to open " + temp.file("missing.bmp") + "\n");

    test::PvrFile pvrtc;
    pvrtc.width = 8;
    pvrtc.height = 8;
    pvrtc.flags = 0x19;
    pvrtc.data = test::Bytes(32, '\0');
    // Unlike convert, render gets as far as creating a texture, so the message names the missing
    // GL extension. The expectation therefore holds only where the GL implementation lacks that
    // extension.
    EXPECT_EQ(run("render " + temp.write("tex.pvr", pvrtc.bytes()) + " " + temp.file("out.png")), 1);
    EXPECT_EQ(
        errors,
        "image-tool: Textures cannot hold RGB_PVRTC_GL_4BPP pixels: GL_IMG_texture_compression_pvrtc is not "
        "supported\n");
}

TEST_F(ImageTool, UsageErrors)
{
    // Covers missing and surplus arguments, an unknown command, options given to the wrong
    // command, and values that are malformed or out of range, such as the qualities 0 and 101 on
    // either side of 1 to 100. The names a and b need not exist, because the command line must be
    // rejected before any file is opened; a missing file would exit with 1.
    for (const std::string arguments : {"",
                                        "info",
                                        "info a b",
                                        "show a.png",
                                        "convert a.png",
                                        "convert a b --quality 0",
                                        "convert a b --quality 101",
                                        "convert a b --quality x",
                                        "convert a b --quality",
                                        "info a --size 2x2",
                                        "convert a b --alpha 1",
                                        "render a",
                                        "render a b --quality 5",
                                        "render a b --size 0x4",
                                        "render a b --size 4",
                                        "render a b --size 4x70000",
                                        "render a b --at 1",
                                        "render a b --at 1,y",
                                        "render a b --alpha inf",
                                        "render a b --alpha",
                                        "render a b --background FFF",
                                        "render a b --background 0x123456",
                                        "render a b --shade 1"})
    {
        EXPECT_EQ(run(arguments), 2) << arguments;
        // Searching backwards from position 0 can match only at the start, so the usage text must
        // come first in the error output.
        EXPECT_EQ(errors.rfind("usage: image-tool", 0), 0u) << arguments;
    }
}

} // namespace
