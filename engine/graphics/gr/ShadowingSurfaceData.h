#pragma once

#include "gr/SurfaceFormat.h"
#include "lang/Array.h"
#include "lang/Object.h"

namespace gr
{

// The CPU copy of one texture write, kept while texture shadowing is on so that the texture can be
// written again after the GL context was lost.
class ShadowingSurfaceData : public lang::Object
{
public:
    // Copies the bytes a w x h block of the format takes from data.
    ShadowingSurfaceData(int x, int y, const void* data, int pitch, int level, int w, int h,
                         const SurfaceFormat& format, const SurfaceFormat& paletteFormat);
    ~ShadowingSurfaceData() override;

    int x;
    int y;
    lang::Array<unsigned char> bytes;
    int pitch;
    int level;
    int width;
    int height;
    SurfaceFormat format;
    SurfaceFormat paletteFormat;
};

} // namespace gr
