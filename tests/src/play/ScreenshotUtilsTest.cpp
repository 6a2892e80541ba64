/*
 * Takes pictures of a frame buffer with known colours and checks their size, pixel order, JPEG
 * form and empty results on failure. The fixture paints two bands with GL calls, clears the call
 * log and leaves an allocator and a device for the tests. The log then tells which rectangle was
 * read from the frame buffer, while the returned ImageData shows what scaling made of it.
 */
#include "play/ScreenshotUtils.h"

#include "render/GameGl.h"

#include "gr/GLFunctions.h"
#include "img/ImageReader.h"
#include "io/ByteArrayInputStream.h"
#include "io/ByteArrayOutputStream.h"
#include "play/render/GraphicsDevice.h"
#include "world/base/SequentialAllocator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq
{
namespace
{

// The capture rectangle of a 1024 x 768 viewport: its width, 646 pixels high.
const Rect Capture{646.0f, 0.0f, 0.0f, 1024.0f};

// A 1024 x 768 frame buffer whose lower 300 rows are red and the rest blue, both with alpha 0.
class Screenshots : public test::GameGl
{
protected:
    Screenshots() : GameGl(1024, 768), allocator(&bytes) {}

    void SetUp() override
    {
        // The base set-up comes first, as the GL calls below need its context.
        GameGl::SetUp();
        bytes.resize(4 << 20);
        const gr::GLFunctions& f = gr::gl();
        f.glClearColor(0.0f, 0.0f, 1.0f, 0.0f);
        f.glClear(GL_COLOR_BUFFER_BIT);
        // glClear respects the scissor box, so the second clear reaches only rows 0 to 299,
        // counted from the bottom. The test is switched off again because it would also clip later
        // drawing.
        f.glEnable(GL_SCISSOR_TEST);
        f.glScissor(0, 0, 1024, 300);
        f.glClearColor(1.0f, 0.0f, 0.0f, 0.0f);
        f.glClear(GL_COLOR_BUFFER_BIT);
        f.glDisable(GL_SCISSOR_TEST);
        // Drops the set-up's own calls, so that the log holds just those of the picture being
        // taken.
        gl.clear();
    }

    // Declared before the allocator, whose constructor is given its address.
    lang::Array<uint8_t> bytes;
    SequentialAllocator allocator;
    GraphicsDevice device;
};

// Blue, green and red bytes of the pixel at (x, y) from the bottom, with a full byte written as 255: the
// blend truncates, so a full byte may come out one less.
std::string Bgr(const ImageData& image, int x, int y)
{
    // Rows are packed without padding at four bytes a pixel: in a picture 527 wide, pixel (10, 1)
    // starts at byte (527 + 10) * 4 = 2148.
    const unsigned char* const p = image.pixels + (y * image.width + x) * 4;
    std::string text;
    for (int i = 0; i < 3; ++i)
    {
        text += (i > 0 ? "," : "") + std::to_string(p[i] >= 254 ? 255 : p[i]);
    }
    return text;
}

// The square's side is the capture's height, 646, and it is centred: x starts at (1024 - 646) / 2
// = 189. Scaling to 175 x 175 happens after the read.
TEST_F(Screenshots, ALevelThumbnailCutsTheMiddleSquareAtFullHeight)
{
    const ImageData thumb =
        ScreenshotUtils::CreateLevelThumbnail(0, Capture, 175.0f, 175.0f, device, allocator);
    EXPECT_EQ(thumb.width, 175);
    EXPECT_EQ(thumb.height, 175);
    ASSERT_EQ(gl.calls("glReadPixels").size(), 1u);
    EXPECT_EQ(gl.calls("glReadPixels")[0].rfind("glReadPixels(189, 0, 646, 646, ", 0), 0u)
        << gl.calls("glReadPixels")[0] << ": x from 189 to 835";
    EXPECT_EQ(allocator.GetBytesUsed(), 0) << "the allocator is reset before the picture is used";
}

// The width follows from the height: 333 * 1024 / 646 is 527.85, cut to 527 and not rounded up.
TEST_F(Screenshots, TheSharingScreenshotKeepsTheCapturesProportionsAt333PixelsHigh)
{
    const ImageData shot = ScreenshotUtils::CreateScreenshot(0, Capture, 333.0f, device, allocator);
    EXPECT_EQ(shot.width, 527);
    EXPECT_EQ(shot.height, 333);
    EXPECT_EQ(gl.calls("glReadPixels")[0].rfind("glReadPixels(0, 0, 1024, 646, ", 0), 0u)
        << gl.calls("glReadPixels")[0];
}

TEST_F(Screenshots, PixelsAreBlueGreenRedOpaqueWithTheBottomRowFirst)
{
    const ImageData shot = ScreenshotUtils::CreateScreenshot(0, Capture, 333.0f, device, allocator);
    ASSERT_NE(shot.pixels, nullptr);
    int transparent = 0;
    for (int i = 0; i < shot.width * shot.height; ++i)
    {
        // The fixture cleared with alpha 0, so a 255 here can only come from the conversion.
        transparent += shot.pixels[i * 4 + 3] != 255;
    }
    EXPECT_EQ(transparent, 0) << "every scaled pixel is opaque, whatever the frame buffer held";
    EXPECT_EQ(Bgr(shot, 10, 0), "0,0,255") << "red below";
    EXPECT_EQ(Bgr(shot, 10, shot.height - 1), "255,0,0") << "blue above";
}

// ImageData starts with the bottom row and a JPEG with the top one, so the rows have to be turned
// over on the way.
TEST_F(Screenshots, AJpegOfTheScreenshotIsUpright)
{
    const ImageData shot = ScreenshotUtils::CreateScreenshot(0, Capture, 333.0f, device, allocator);
    lang::Array<unsigned char> jpeg;
    io::ByteArrayOutputStream out(&jpeg);
    shot.WriteJPG(&out, 100);
    io::ByteArrayInputStream in(jpeg.data(), jpeg.size());
    img::ImageReader reader(&in, io::FILEFORMAT_JPG);
    ASSERT_EQ(reader.surfaceWidth(), 527);
    ASSERT_EQ(reader.surfaceHeight(), 333);
    std::vector<unsigned char> rgb(527 * 333 * 3);
    reader.readSurface(rgb.data(), 527 * 3, 527, 333, gr::SurfaceFormat(gr::SurfaceFormat::SURFACE_B8G8R8),
                       nullptr, gr::SurfaceFormat());
    // Rows from the top, bytes red, green, blue: blue in the first row, red in the last.
    const unsigned char* const top = &rgb[10 * 3];
    // Row 332 is the last of 333. The limits of 200 and 50 leave room for the small colour errors
    // of JPEG.
    const unsigned char* const bottom = &rgb[(332 * 527 + 10) * 3];
    EXPECT_GT(top[2], 200);
    EXPECT_LT(top[0], 50);
    EXPECT_GT(bottom[0], 200);
    EXPECT_LT(bottom[2], 50);
}

TEST_F(Screenshots, NothingToReadOrNoRoomGivesAnEmptyPictureAndResetsTheAllocator)
{
    struct Case
    {
        const char* what;
        Rect rect;
        float height;
        int capacity;
    };
    // One full capture takes 1024 * 646 * 4 = 2646016 bytes. 1 << 20 is too small for the read
    // itself; the fourth case has room for the read plus 100 bytes, but not for a target of the
    // same size. The first rectangle has equal upper and lower y, and 1e30 gives a size no int can
    // hold.
    for (const Case& c :
         {Case{"no pixel", Rect{0.0f, 0.0f, 0.0f, 1024.0f}, 333.0f, 4 << 20},
          Case{"no height", Capture, 0.0f, 4 << 20}, Case{"no room", Capture, 333.0f, 1 << 20},
          Case{"no room for the target", Capture, 646.0f, 1024 * 646 * 4 + 100},
          Case{"a height past any screen", Capture, 1e30f, 4 << 20}})
    {
        bytes.resize(c.capacity);
        // Handed over again after each resize, so that every case starts with its own capacity.
        allocator.SetBuffer(&bytes);
        const ImageData shot = ScreenshotUtils::CreateScreenshot(0, c.rect, c.height, device, allocator);
        EXPECT_EQ(shot.pixels, nullptr) << c.what;
        EXPECT_EQ(shot.width, 0) << c.what;
        EXPECT_EQ(allocator.GetBytesUsed(), 0) << c.what;
    }
}

} // namespace
} // namespace zq
