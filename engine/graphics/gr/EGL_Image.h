#pragma once

#include "gr/EGL_Texture.h"
#include "gr/Image.h"
#include "lang/Ptr.h"
#include "math/float3.h"

namespace gr
{

class EGL_Context;
class Palette;

// The OpenGL ES 1.1 image: a picture in the top-left corner of a power-of-two texture, drawn through
// the context's 2D batcher at the place the 2D render state gives. Consecutive draws of one image under
// one clip rectangle and alpha factor make one batch. The texture clamps to its edges: an image is drawn
// by rectangles of its own pixels, and a rectangle along the texture's edge must not filter in the
// pixels of the opposite edge.
class EGL_Image : public Image
{
public:
    // Only the context's createImage constructs images; the texture comes from its createTexture.
    EGL_Image(EGL_Context* context, int width, int height, int lastMipLevel, SurfaceFormat format,
              Palette* palette);
    // Draws the pending batch first when it is this image's.
    ~EGL_Image() override;

    // The context argument is not used: an image draws with its own context.
    void draw(Context* context, float x, float y, int srcX, int srcY, int srcW, int srcH, float w,
              float h) override;
    void draw(Context* context, float x, float y, float w, float h, const math::float2* texCoords) override;
    // The texture's blt: the image's pixel coordinates are the texture's.
    void blt(int x, int y, const void* data, int pitch, int level, int w, int h, const SurfaceFormat& format,
             const void* palette, const SurfaceFormat& paletteFormat) override;
    void clear() override;
    int width() const override;
    int height() const override;
    SurfaceFormat format() const override;
    // The pixels live only in GL: the outputs are left as they are.
    void getData(void** data, int* pitch) const override;
    Texture* getTexture() const override;

private:
    // The corners (0, 0), (w, 0), (0, h), (w, h) of the rectangle in clip space, false when the
    // rectangle lies wholly off the screen.
    bool corners(float x, float y, float w, float h, math::float3* out) const;
    void render(const math::float3* corners, const math::float2* texCoords);

    // The texture knows the context, and forgets it when the context goes first.
    lang::Ptr<EGL_Texture> m_texture;
    int m_width;
    int m_height;
};

} // namespace gr
