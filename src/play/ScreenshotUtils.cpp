#include "play/ScreenshotUtils.h"

#include "gr/GLFunctions.h"
#include "play/ImageUtils.h"
#include "world/base/SequentialAllocator.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace zq
{

namespace
{

const int PixelBytes = 4;
// Longer target sides are refused before they are counted.
const double MaxSide = 16384.0;

// Whole pixels across and up the rectangle.
int WidthOf(const Rect& rect)
{
    return static_cast<int>(std::fabs(rect.right - rect.left));
}

int HeightOf(const Rect& rect)
{
    return static_cast<int>(std::fabs(rect.top - rect.bottom));
}

// Room for the pixels from the allocator; null when the image is empty, too large to count in bytes or
// does not fit.
unsigned* AllocatePixels(int width, int height, SequentialAllocator& allocator)
{
    if (width <= 0 || height <= 0 ||
        static_cast<int64_t>(width) * height > static_cast<int64_t>(INT_MAX / PixelBytes))
    {
        return nullptr;
    }
    return static_cast<unsigned*>(allocator.Allocate(width * height * PixelBytes, PixelBytes));
}

} // namespace

ImageData ScreenshotUtils::CreateScreenshot(int, const Rect& rect, float height, GraphicsDevice&,
                                            SequentialAllocator& allocator)
{
    ImageData image;
    const int w = WidthOf(rect);
    const int h = HeightOf(rect);
    unsigned* const source = AllocatePixels(w, h, allocator);
    // The product before the division, so that a height equal to the source's keeps every row.
    const double scaledWidth = static_cast<double>(w) * height / h;
    const double scaledHeight = static_cast<double>(h) * height / h;
    if (source == nullptr || !(scaledHeight > 0.0) || scaledWidth > MaxSide || scaledHeight > MaxSide)
    {
        allocator.Reset();
        return image;
    }
    gr::GLFunctions::load().glReadPixels(static_cast<int>(rect.left), static_cast<int>(rect.bottom), w, h,
                                         GL_RGBA, GL_UNSIGNED_BYTE, source);
    const int targetWidth = static_cast<int>(scaledWidth);
    const int targetHeight = static_cast<int>(scaledHeight);
    unsigned* const target = AllocatePixels(targetWidth, targetHeight, allocator);
    allocator.Reset();
    if (target == nullptr)
    {
        return image;
    }
    ImageUtils::Scale(ImageUtils::ImageScaling::Bilinear, source, target, static_cast<unsigned>(w),
                      static_cast<unsigned>(h), static_cast<unsigned>(targetWidth),
                      static_cast<unsigned>(targetHeight));
    // Read back as red, green, blue, alpha; handed on as blue, green, red, alpha.
    unsigned char* const bytes = reinterpret_cast<unsigned char*>(target);
    for (int i = 0; i < targetWidth * targetHeight; ++i)
    {
        unsigned char* const pixel = bytes + i * PixelBytes;
        const unsigned char red = pixel[0];
        pixel[0] = pixel[2];
        pixel[2] = red;
    }
    image.width = targetWidth;
    image.height = targetHeight;
    image.pixels = bytes;
    return image;
}

ImageData ScreenshotUtils::CreateLevelThumbnail(int frameBuffer, const Rect& rect, float width, float height,
                                                GraphicsDevice& device, SequentialAllocator& allocator)
{
    const int w = WidthOf(rect);
    const int h = HeightOf(rect);
    // A picture wider than rect's proportions takes all of rect rather than pixels beside it.
    const double proportionalWidth = static_cast<double>(width) * h / height;
    const int cut =
        proportionalWidth >= 0.0 && proportionalWidth < w ? static_cast<int>(proportionalWidth) : w;
    const float margin = static_cast<float>((w - cut) / 2);
    Rect middle = rect;
    middle.left += margin;
    middle.right -= margin;
    return CreateScreenshot(frameBuffer, middle, height, device, allocator);
}

} // namespace zq
