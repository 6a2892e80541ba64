/*
 * Keeps a picture in a texture with power-of-two sides and turns each draw into one textured quad
 * for the context's batcher. Both draw overloads take the rectangle's clip-space corners from the
 * 2D render state, stop when it is off the screen, and pass corners and texture coordinates to one
 * shared step. The context is reached through the texture and may be gone, so a draw tests it
 * before anything uses it.
 */
#include "gr/EGL_Image.h"

#include "gr/EGL_Context.h"
#include "gr/EGL_RenderBatcher.h"

namespace gr
{

namespace
{

// The smallest power of two not below the side; 0 stays 0. Past 2^30 no GL takes the texture anyway.
int powerOfTwo(int side)
{
    if (side <= 0)
    {
        return 0;
    }
    int power = 1;
    // A side of 100 climbs 1, 2, 4 and so on to 128, while 64 stops at 64; the cap keeps the shift
    // from overflowing an int.
    while (power < side && power < (1 << 30))
    {
        power <<= 1;
    }
    return power;
}

} // namespace

EGL_Image::EGL_Image(EGL_Context* context, int width, int height, int lastMipLevel, SurfaceFormat format,
                     Palette* palette)
    : m_texture(static_cast<EGL_Texture*>(
          context->createTexture(powerOfTwo(width), powerOfTwo(height), lastMipLevel, format, palette, 0))),
      m_width(width), m_height(height)
{
    m_texture->setWrap(GL_CLAMP_TO_EDGE);
}

EGL_Image::~EGL_Image()
{
    EGL_Context* const context = m_texture->context();
    // The batcher may still hold quads that refer to this image, so they are drawn now, while the
    // texture member is alive; it is released only after this body.
    if (context && context->getBatcher().getImage() == this)
    {
        context->getBatcher().flush();
    }
}

bool EGL_Image::corners(float x, float y, float w, float h, math::float3* out) const
{
    const EGL_Context& context = *m_texture->context();
    const RenderState2D& state = context.renderState2D();
    const int screenWidth = context.width();
    const int screenHeight = context.height();
    if (state.rotationAngle != 0.0f)
    {
        const float local[4][2] = {{0.0f, 0.0f}, {w, 0.0f}, {0.0f, h}, {w, h}};
        for (int i = 0; i < 4; ++i)
        {
            out[i] = EGL_RenderBatcher::toClip(
                state, EGL_RenderBatcher::toPixels(state, x, y, local[i][0], local[i][1]), screenWidth,
                screenHeight);
        }
        return EGL_RenderBatcher::isOnScreen(out, 4);
    }
    // The axis-aligned path: no rotation, no pivot, and two edges per axis to test.
    const float sx = state.scale.x;
    const float sy = state.scale.y;
    const float X = x + state.translation.x;
    const float Y = y + state.translation.y;
    // At scale 1 on a screen 480 wide, X = 120 gives 120 * 2 / 480 - 1 = -0.5. The vertical factor
    // is negative because pixel rows count downwards and clip space upwards.
    const float left = X * (2.0f * sx / screenWidth) - 1.0f;
    const float right = (X + w) * (2.0f * sx / screenWidth) - 1.0f;
    const float top = Y * (-2.0f * sy / screenHeight) + 1.0f;
    const float bottom = (Y + h) * (-2.0f * sy / screenHeight) + 1.0f;
    // A negative scale mirrors the rectangle, so left and right trade places in the test.
    const bool offHorizontally =
        sx >= 0.0f ? (right < -1.0f || left >= 1.0f) : (left < -1.0f || right >= 1.0f);
    const bool offVertically = sy >= 0.0f ? (bottom > 1.0f || top <= -1.0f) : (top > 1.0f || bottom <= -1.0f);
    if (offHorizontally || offVertically)
    {
        return false;
    }
    out[0] = math::float3(left, top, EGL_RenderBatcher::DEPTH);
    out[1] = math::float3(right, top, EGL_RenderBatcher::DEPTH);
    out[2] = math::float3(left, bottom, EGL_RenderBatcher::DEPTH);
    out[3] = math::float3(right, bottom, EGL_RenderBatcher::DEPTH);
    return true;
}

void EGL_Image::render(const math::float3* corners, const math::float2* texCoords)
{
    EGL_Context& context = *m_texture->context();
    // The shader is chosen at each draw, because it depends on the current alpha factor as well as
    // on the texture's format.
    context.getBatcher().render(EGL_RenderBatcher::TYPE_TEXTURED_QUADS,
                                context.getTexturedShader(m_texture->format()), corners, texCoords, nullptr,
                                this, 1);
}

void EGL_Image::draw(Context*, float x, float y, int srcX, int srcY, int srcW, int srcH, float w, float h)
{
    math::float3 clip[4];
    if (!m_texture->context() || !corners(x, y, w, h, clip))
    {
        return;
    }
    // Coordinates are fractions of the whole texture, not of the picture: in a texture 128 wide, a
    // source rectangle ending at pixel 100 ends at 100 / 128 = 0.78125.
    const float du = 1.0f / static_cast<float>(m_texture->width());
    const float dv = 1.0f / static_cast<float>(m_texture->height());
    const float left = static_cast<float>(srcX) * du;
    const float top = static_cast<float>(srcY) * dv;
    const float right = static_cast<float>(srcX + srcW) * du;
    const float bottom = static_cast<float>(srcY + srcH) * dv;
    const math::float2 texCoords[4] = {math::float2(left, top), math::float2(right, top),
                                       math::float2(left, bottom), math::float2(right, bottom)};
    render(clip, texCoords);
}

void EGL_Image::draw(Context*, float x, float y, float w, float h, const math::float2* texCoords)
{
    math::float3 clip[4];
    if (!m_texture->context() || !corners(x, y, w, h, clip))
    {
        return;
    }
    // The caller's four coordinates must follow the order of the corners: top left, top right,
    // bottom left, bottom right.
    render(clip, texCoords);
}

void EGL_Image::blt(int x, int y, const void* data, int pitch, int level, int w, int h,
                    const SurfaceFormat& format, const void* palette, const SurfaceFormat& paletteFormat)
{
    m_texture->blt(x, y, data, pitch, level, w, h, format, palette, paletteFormat);
}

void EGL_Image::clear() {}

int EGL_Image::width() const
{
    return m_width;
}

int EGL_Image::height() const
{
    return m_height;
}

SurfaceFormat EGL_Image::format() const
{
    return m_texture->format();
}

void EGL_Image::getData(void**, int*) const {}

Texture* EGL_Image::getTexture() const
{
    return m_texture.ptr();
}

} // namespace gr
