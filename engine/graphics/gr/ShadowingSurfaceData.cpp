/*
 * Records one texture write, with its own copy of the pixel bytes.
 */
#include "gr/ShadowingSurfaceData.h"

#include <cstring>

namespace gr
{

ShadowingSurfaceData::ShadowingSurfaceData(int x, int y, const void* data, int pitch, int level, int w, int h,
                                           const SurfaceFormat& format, const SurfaceFormat& paletteFormat)
    : x(x), y(y), pitch(pitch), level(level), width(w), height(h), format(format),
      paletteFormat(paletteFormat)
{
    // The size comes from the format and not from the pitch; when it is 0, data is not read.
    const int size = format.getMemoryUsage(w, h);
    if (size > 0)
    {
        bytes.resize(size);
        std::memcpy(bytes.data(), data, static_cast<size_t>(size));
    }
}

ShadowingSurfaceData::~ShadowingSurfaceData() = default;

} // namespace gr
