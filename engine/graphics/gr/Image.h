#pragma once

#include "gr/ContextObject.h"
#include "gr/SurfaceFormat.h"
#include "math/float2.h"

namespace gr
{

class Context;
class Texture;

// A 2D picture of the rendering context, drawn through the context's 2D state.
class Image : public ContextObject
{
public:
    Image();
    ~Image() override;

    // Draws the source rectangle (in image pixels) into the w x h rectangle at (x, y).
    virtual void draw(Context* context, float x, float y, int srcX, int srcY, int srcW, int srcH, float w,
                      float h) = 0;
    // Draws the w x h rectangle at (x, y) with the texture coordinates of its four corners, in the order
    // (0, 0), (w, 0), (0, h), (w, h).
    virtual void draw(Context* context, float x, float y, float w, float h,
                      const math::float2* texCoords) = 0;
    virtual void blt(int x, int y, const void* data, int pitch, int level, int w, int h,
                     const SurfaceFormat& format, const void* palette,
                     const SurfaceFormat& paletteFormat) = 0;
    virtual void clear() = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual SurfaceFormat format() const = 0;
    virtual void getData(void** data, int* pitch) const = 0;
    // The texture that holds the picture; none in the base.
    virtual Texture* getTexture() const;
};

} // namespace gr
