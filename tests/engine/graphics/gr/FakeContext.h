/*
 * Stands in for a rendering context where code needs one but no GL: it answers queries from a few
 * stored values and ignores drawing. Factories return null, so code under test has to cope with
 * getting no object. State goes in through the constructor and a few setters, and comes out
 * through the getters, the public image fields and a ContextRecord. That record may belong to the
 * caller, which lets a test see the destruction after the context itself is gone.
 */
#pragma once

#include "gr/Context.h"
#include "io/InputStream.h"

#include <string>

namespace test
{

// What a context did, kept outside it so that it can be read after the context is gone.
struct ContextRecord
{
    int scenesBegun = 0;
    int scenesEnded = 0;
    bool destroyed = false;
};

// A rendering context with a surface size and an orientation and nothing else: every drawing and
// factory operation does nothing. It records its scene brackets, its destruction and what the stream
// factory of images was given.
class FakeContext : public gr::Context
{
public:
    // Without a record the context points at its own, so the methods can write through m_record
    // unchecked. A record passed in must outlive the context, because the destructor still writes
    // to it.
    FakeContext(int width, int height, OrientationType orientation, ContextRecord* record = nullptr)
        : m_width(width), m_height(height), m_orientation(orientation),
          m_record(record ? record : &m_ownRecord)
    {
    }
    ~FakeContext() override { m_record->destroyed = true; }

    using gr::Context::createImage;

    gr::Shader* createShader(const lang::String&, int) override { return nullptr; }
    gr::Palette* createPalette(int) override { return nullptr; }
    gr::Texture* createTexture(const lang::String&) override { return nullptr; }
    gr::Texture* createTexture(int, int, int, const gr::SurfaceFormat&, gr::Palette*, int) override
    {
        return nullptr;
    }
    gr::CubeTexture* createCubeTexture(const lang::String&) override { return nullptr; }
    // Reads the whole stream and returns no image.
    gr::Image* createImage(io::InputStream& stream, const lang::String& name) override
    {
        // Each call replaces the name and bytes of the one before, so they describe the latest
        // image.
        imageName = name.c_str();
        imageBytes.clear();
        char buffer[256];
        // Reads until the stream returns zero or a negative count, so a read error ends the loop
        // like the end of the data and keeps what came before. 600 bytes could arrive as 256, 256
        // and 88. Appending by count keeps zero bytes inside the data.
        for (int count; (count = stream.read(buffer, sizeof(buffer))) > 0;)
        {
            imageBytes.append(buffer, static_cast<size_t>(count));
        }
        return nullptr;
    }
    gr::Image* createImage(int, int, int, const gr::SurfaceFormat&, gr::Palette*) override { return nullptr; }
    gr::Primitive* createPrimitive(gr::Primitive::PrimType, const gr::VertexFormat&, int, int,
                                   UsageFlags) override
    {
        return nullptr;
    }
    gr::Primitive* getDynamicPrimitive(gr::Primitive::PrimType, const gr::VertexFormat&, int, int) override
    {
        return nullptr;
    }

    void begin2D() override {}
    void end2D() override {}
    void drawLine2D(unsigned int, int, int, int, int, int) override {}
    void drawLine2D(unsigned int, int*, int, int) override {}
    void drawCircle2D(unsigned int, int, int, int, int) override {}
    void fillTriangle2D(unsigned int, int, int, int, int, int, int) override {}
    void fillRect2D(unsigned int, int, int, int, int) override {}
    void fillCircle2D(unsigned int, int, int, int) override {}
    void texturizeTriangle2D(gr::Image*, const math::float4&, int, int, int, int, int, int) override {}
    void texturizeRect2D(gr::Image*, const math::float4&, int, int, int, int) override {}
    void texturizeCircle2D(gr::Image*, const math::float4&, int, int, int) override {}

    // A reference to the stored state, so callers can change single fields in place, without
    // setRenderState2D.
    gr::RenderState2D& getRenderState2D() override { return m_state; }
    // Holds what setViewport last stored; neither the constructor nor setOrientation derives it
    // from the surface size.
    const gr::Rect& viewport() const override { return m_viewport; }
    gr::SurfaceFormat surfaceFormat() const override { return gr::SurfaceFormat::SURFACE_R5G6B5; }
    // A quarter turn swaps the sides: 320x480 at ORIENTATION_90 reports a width of 480 and a
    // height of 320, while the native size stays 320x480. The swap is worked out on each call, so
    // setOrientation takes effect at once.
    int width() const override { return quarterTurn() ? m_height : m_width; }
    int height() const override { return quarterTurn() ? m_width : m_height; }
    int nativeWidth() const override { return m_width; }
    int nativeHeight() const override { return m_height; }
    float time() const override { return 0.0f; }
    const math::float3x4& customModelTransform() const override { return m_modelTransform; }
    bool customModelTransformEnabled() const override { return false; }
    // The projection, model transform and field of view setters discard their arguments, so these
    // getters keep returning the values from construction.
    const math::float4x4& projectionTransform() const override { return m_projection; }
    const math::float2& getFovScaleBias() const override { return m_fovScaleBias; }
    PlatformType platform() const override { return PLATFORM_EGL; }
    OrientationType orientation() const override { return m_orientation; }
    bool ready() const override { return true; }
    const lang::String& shaderPath() const override { return m_shaderPath; }
    void setRenderState2D(const gr::RenderState2D& state) override { m_state = state; }
    void setViewport(const gr::Rect& viewport) override { m_viewport = viewport; }
    void setClipRect(const gr::Rect&) override {}
    void setRenderTarget(gr::Texture*) override {}
    void setWireframeEnabled(bool) override {}
    void setOrientation(OrientationType orientation) override { m_orientation = orientation; }
    void setFovScaleBias(const math::float2&) override {}
    void setCustomModelTransform(const math::float3x4&) override {}
    void setCustomModelTransformEnabled(bool) override {}
    void setPerspectiveProjection(float, float, float, float) override {}
    void setOrthographicProjection() override {}
    void setProjection(const math::float4x4&) override {}
    void setTime(float) override {}
    void setShaderPath(const lang::String&) override {}
    void reset(int, int) override {}
    // Ignored, as is reset, so the native size is the one given to the constructor.
    void setNativeSize(int, int) override {}

    // Begin and end are counted separately and not checked against each other; a missing endScene
    // shows as a difference between the two.
    void beginScene() override { ++m_record->scenesBegun; }
    void endScene() override { ++m_record->scenesEnded; }
    void reloadShaders() override {}
    void present() override {}
    void clear(unsigned int, bool, bool, bool) override {}
    void capture(const lang::String&) override {}
    // Hands back the caller's image unchanged, null included.
    gr::Image* capture(gr::Image* image) override { return image; }
    void flipWindingOrder() override {}

    std::string imageName;
    std::string imageBytes;

private:
    bool quarterTurn() const { return m_orientation == ORIENTATION_90 || m_orientation == ORIENTATION_270; }

    int m_width;
    int m_height;
    OrientationType m_orientation;
    ContextRecord m_ownRecord;
    ContextRecord* m_record;
    gr::RenderState2D m_state;
    gr::Rect m_viewport;
    math::float3x4 m_modelTransform;
    math::float4x4 m_projection;
    math::float2 m_fovScaleBias;
    lang::String m_shaderPath;
};

} // namespace test
