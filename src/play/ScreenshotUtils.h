#pragma once

#include "play/ImageData.h"
#include "world/base/math/Rect.h"

namespace zq
{

class GraphicsDevice;
class SequentialAllocator;

// Pictures of the current frame buffer for own levels' thumbnails and the level upload.
class ScreenshotUtils
{
public:
    // The part of the frame buffer within rect (whole pixels from its left and bottom), scaled bilinearly
    // to the given height with its proportions kept, every pixel opaque. The pixels come from the
    // allocator, which is reset before the picture is returned: they stay valid until its next
    // allocation, so the caller uses them at once. Empty (no pixels) when the rectangle or the target has
    // no pixel or the allocator cannot hold both. The first argument is not used.
    static ImageData CreateScreenshot(int, const Rect& rect, float height, GraphicsDevice& device,
                                      SequentialAllocator& allocator);
    // A picture of width x height from the middle of rect: the widest part of rect that has the
    // picture's proportions at rect's full height, scaled to that height.
    static ImageData CreateLevelThumbnail(int, const Rect& rect, float width, float height,
                                          GraphicsDevice& device, SequentialAllocator& allocator);
};

} // namespace zq
