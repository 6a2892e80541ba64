#pragma once

#include "engine/graphics/gr/FakeContext.h"
#include "gr/Image.h"
#include "gr/RenderState2D.h"
#include "gr/Texture.h"
#include "lang/Ptr.h"

#include <sstream>
#include <string>
#include <vector>

namespace gametest
{

// One call of an image's draw operations: where the quad went, and with which texture coordinates (the
// textured form) or source rectangle (the other), and the 2D state's pivot, scale, translation and clip at
// that moment.
struct Draw
{
    std::string image;
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
    bool textured = false;
    float u[4] = {0, 0, 0, 0};
    float v[4] = {0, 0, 0, 0};
    int srcX = 0;
    int srcY = 0;
    int srcW = 0;
    int srcH = 0;
    float pivotX = 0;
    float pivotY = 0;
    // The 2D state's scale and translation at that moment: the quad's corner lands at (x + translation)
    // x scale on the screen.
    float scale = 1;
    float translationX = 0;
    float translationY = 0;
    // The 2D state's clip rectangle at that moment.
    gr::Rect clip;
};

// A rendering context whose images record their draws in one log. An image file is the text
// "WIDTH HEIGHT [untextured]"; a textured image lives in the smallest power-of-two texture that holds it.
class RecordingContext : public test::FakeContext
{
public:
    RecordingContext() : FakeContext(480, 320, ORIENTATION_0) {}

    using gr::Context::createImage;
    gr::Image* createImage(io::InputStream& stream, const lang::String& name) override;

    std::vector<Draw> draws;
    // The names of the images created, in order.
    std::vector<std::string> images;
};

namespace recording
{

// Sizes past 2^30 stop there.
inline int powerOfTwo(int size)
{
    int power = 1;
    while (power < size && power < (1 << 30))
    {
        power *= 2;
    }
    return size > 0 ? power : 0;
}

class RecordingTexture : public gr::Texture
{
public:
    RecordingTexture(int width, int height) : m_width(width), m_height(height) {}

    int width() const override { return m_width; }
    int height() const override { return m_height; }
    gr::SurfaceFormat format() const override
    {
        return gr::SurfaceFormat(gr::SurfaceFormat::SURFACE_A8R8G8B8);
    }
    void blt(int, int, const void*, int, int, int, int, const gr::SurfaceFormat&, const void*,
             const gr::SurfaceFormat&) override
    {
    }
    void clear() override {}
    gr::Rect rect() const override { return gr::Rect(m_width, m_height); }
    void getData(void**, int*) const override {}
    const lang::String& getName() const override { return m_name; }
    void setName(const lang::String& name) override { m_name = name; }

private:
    int m_width;
    int m_height;
    lang::String m_name;
};

class RecordingImage : public gr::Image
{
public:
    RecordingImage(RecordingContext* context, const std::string& name, int width, int height, bool textured)
        : m_context(context), m_name(name), m_width(width), m_height(height),
          m_texture(textured ? new RecordingTexture(powerOfTwo(width), powerOfTwo(height)) : nullptr)
    {
    }

    void draw(gr::Context*, float x, float y, int srcX, int srcY, int srcW, int srcH, float w,
              float h) override
    {
        Draw draw = start(x, y, w, h);
        draw.srcX = srcX;
        draw.srcY = srcY;
        draw.srcW = srcW;
        draw.srcH = srcH;
        m_context->draws.push_back(draw);
    }
    void draw(gr::Context*, float x, float y, float w, float h, const math::float2* texCoords) override
    {
        Draw draw = start(x, y, w, h);
        draw.textured = true;
        for (int i = 0; i < 4; ++i)
        {
            draw.u[i] = texCoords[i].x;
            draw.v[i] = texCoords[i].y;
        }
        m_context->draws.push_back(draw);
    }
    void blt(int, int, const void*, int, int, int, int, const gr::SurfaceFormat&, const void*,
             const gr::SurfaceFormat&) override
    {
    }
    void clear() override {}
    int width() const override { return m_width; }
    int height() const override { return m_height; }
    gr::SurfaceFormat format() const override
    {
        return gr::SurfaceFormat(gr::SurfaceFormat::SURFACE_A8R8G8B8);
    }
    void getData(void**, int*) const override {}
    gr::Texture* getTexture() const override { return m_texture.ptr(); }

private:
    Draw start(float x, float y, float w, float h) const
    {
        Draw draw;
        draw.image = m_name;
        draw.x = x;
        draw.y = y;
        draw.w = w;
        draw.h = h;
        draw.pivotX = m_context->getRenderState2D().pivot.x;
        draw.pivotY = m_context->getRenderState2D().pivot.y;
        draw.scale = m_context->getRenderState2D().scale.x;
        draw.translationX = m_context->getRenderState2D().translation.x;
        draw.translationY = m_context->getRenderState2D().translation.y;
        draw.clip = m_context->getRenderState2D().clipRect;
        return draw;
    }

    RecordingContext* m_context;
    std::string m_name;
    int m_width;
    int m_height;
    lang::Ptr<gr::Texture> m_texture;
};

} // namespace recording

inline gr::Image* RecordingContext::createImage(io::InputStream& stream, const lang::String& name)
{
    FakeContext::createImage(stream, name);
    std::istringstream fields(imageBytes);
    int width = 0;
    int height = 0;
    std::string kind;
    fields >> width >> height >> kind;
    images.push_back(name.c_str());
    return new recording::RecordingImage(this, name.c_str(), width, height, kind != "untextured");
}

} // namespace gametest
