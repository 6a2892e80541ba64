#pragma once

#include "gr/BaseTexture.h"
#include "gr/Rect.h"
#include "lang/String.h"

namespace gr
{

// A 2D texture of the rendering context, written level by level.
class Texture : public BaseTexture
{
public:
    Texture();
    ~Texture() override;

    // Writes a w x h block of pixels into mip level 'level' at (x, y); rows lie pitch bytes apart.
    virtual void blt(int x, int y, const void* data, int pitch, int level, int w, int h,
                     const SurfaceFormat& format, const void* palette,
                     const SurfaceFormat& paletteFormat) = 0;
    virtual void clear() = 0;
    virtual Rect rect() const = 0;
    // Direct access to the pixels and their pitch, where the back end keeps them.
    virtual void getData(void** data, int* pitch) const = 0;
    virtual const lang::String& getName() const = 0;
    virtual void setName(const lang::String& name) = 0;
};

} // namespace gr
