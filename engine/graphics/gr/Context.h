#pragma once

#include "gr/Primitive.h"
#include "gr/Rect.h"
#include "gr/RenderState2D.h"
#include "gr/SurfaceFormat.h"
#include "gr/VertexFormat.h"
#include "lang/Object.h"
#include "lang/Ptr.h"
#include "lang/String.h"
#include "math/float2.h"
#include "math/float3x4.h"
#include "math/float4.h"
#include "math/float4x4.h"

namespace io
{
class InputStream;
}

namespace gr
{

class CubeTexture;
class Image;
class Palette;
class Shader;
class Texture;

// The graphics engine's one door to the graphics hardware: factories of images, textures, palettes,
// primitives and shaders, 2D drawing, the frame bracket and the transforms. A back end implements the
// virtual operations, which keep the order in which every back end implements them. Colours are
// 0xAARRGGBB; 2D coordinates are logical pixels, transformed by the 2D render state.
class Context : public lang::Object
{
public:
    // Running totals that the back end and its objects only ever add to; nothing in the system reads them.
    struct Statistics
    {
        // Kept in the record's layout; no back end counts them.
        unsigned int reserved1 = 0;
        unsigned int reserved2 = 0;
        unsigned int verticesDrawn = 0;
        unsigned int trianglesDrawn = 0;
        unsigned int primitivesDrawn = 0;
        unsigned int texturedRectsRequested = 0;
        unsigned int texturedBatchesFlushed = 0;
        unsigned int textureBytes = 0;
        unsigned int texturesCreated = 0;
        unsigned int imageBytes = 0;
        unsigned int imagesCreated = 0;

        void reset();
    };

    // Quarter turns of the logical coordinates against the physical surface; in 1 and 3 the logical width
    // is the physical height.
    enum OrientationType : int
    {
        ORIENTATION_0 = 0,
        ORIENTATION_90 = 1,
        ORIENTATION_180 = 2,
        ORIENTATION_270 = 3
    };

    // Rendering back-end kinds; only the OpenGL ES 1.1 context exists.
    enum PlatformType : int
    {
        PLATFORM_DX = 0,
        PLATFORM_EGL = 1,
        PLATFORM_PSP = 2,
        PLATFORM_SW = 3,
        PLATFORM_N3D = 4,
        PLATFORM_GLES2 = 5,
        PLATFORM_GL1 = 6,
        PLATFORM_GL2 = 7,
        PLATFORM_OPENVG = 8,
        PLATFORM_COUNT
    };

    // Usage hints of the texture and primitive factories.
    enum UsageFlags : int
    {
        USAGE_DEFAULT = 0,
        // Contents written once, from a file.
        USAGE_STATIC = 2,
        // Rewritten for every draw: the data stays in client memory.
        USAGE_DYNAMIC = 4,
        USAGE_RENDERTARGET = 8
    };

    // Brackets one frame: holds a reference to the context, so the context outlives the scene even when
    // the scene held its last reference.
    class RenderScene
    {
    public:
        explicit RenderScene(Context* context);
        ~RenderScene();
        RenderScene(const RenderScene&) = delete;
        RenderScene& operator=(const RenderScene&) = delete;

    private:
        lang::Ptr<Context> m_context;
    };

    ~Context() override;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // ---- Factories
    // A clone of the shader template named by the base name of the path; the flags are not consulted.
    // Throws gr::GraphicsException "Shader template {0} not found".
    virtual Shader* createShader(const lang::String& name, int flags) = 0;
    virtual Palette* createPalette(int entries) = 0;
    virtual Texture* createTexture(const lang::String& path) = 0;
    virtual Texture* createTexture(int width, int height, int lastMipLevel, const SurfaceFormat& format,
                                   Palette* palette, int usage) = 0;
    virtual CubeTexture* createCubeTexture(const lang::String& path) = 0;
    // Decodes the image file read from the stream; the name selects the file kind and is quoted in messages.
    virtual Image* createImage(io::InputStream& stream, const lang::String& name) = 0;
    virtual Image* createImage(int width, int height, int lastMipLevel, const SurfaceFormat& format,
                               Palette* palette) = 0;
    virtual Primitive* createPrimitive(Primitive::PrimType type, const VertexFormat& format, int vertices,
                                       int indices, UsageFlags usage) = 0;
    // A primitive for one-time use from a pool that the context owns.
    virtual Primitive* getDynamicPrimitive(Primitive::PrimType type, const VertexFormat& format, int vertices,
                                           int indices) = 0;

    // ---- 2D drawing
    virtual void begin2D() = 0;
    virtual void end2D() = 0;
    virtual void drawLine2D(unsigned int color, int x0, int y0, int x1, int y1, int width) = 0;
    virtual void drawLine2D(unsigned int color, int* points, int count, int width) = 0;
    virtual void drawCircle2D(unsigned int color, int x, int y, int radius, int width) = 0;
    virtual void fillTriangle2D(unsigned int color, int x0, int y0, int x1, int y1, int x2, int y2) = 0;
    virtual void fillRect2D(unsigned int color, int x, int y, int width, int height) = 0;
    virtual void fillCircle2D(unsigned int color, int x, int y, int radius) = 0;
    virtual void texturizeTriangle2D(Image* image, const math::float4& texCoords, int x0, int y0, int x1,
                                     int y1, int x2, int y2) = 0;
    // Fills the rectangle with that range of texture coordinates of the image.
    virtual void texturizeRect2D(Image* image, const math::float4& texCoords, int x, int y, int width,
                                 int height) = 0;
    virtual void texturizeCircle2D(Image* image, const math::float4& texCoords, int x, int y, int radius) = 0;

    // ---- State
    // Callers change the 2D state in place.
    virtual RenderState2D& getRenderState2D() = 0;
    virtual const Rect& viewport() const = 0;
    virtual SurfaceFormat surfaceFormat() const = 0;
    // Logical size, after the orientation.
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual int nativeWidth() const = 0;
    virtual int nativeHeight() const = 0;
    // Seconds.
    virtual float time() const = 0;
    virtual const math::float3x4& customModelTransform() const = 0;
    virtual bool customModelTransformEnabled() const = 0;
    virtual const math::float4x4& projectionTransform() const = 0;
    virtual const math::float2& getFovScaleBias() const = 0;
    virtual PlatformType platform() const = 0;
    virtual OrientationType orientation() const = 0;
    // Nothing is drawn while the context cannot draw.
    virtual bool ready() const = 0;
    virtual const lang::String& shaderPath() const = 0;
    virtual void setRenderState2D(const RenderState2D& state) = 0;
    // Logical coordinates; the back end applies the orientation.
    virtual void setViewport(const Rect& viewport) = 0;
    virtual void setClipRect(const Rect& clip) = 0;
    // Null returns to the frame buffer.
    virtual void setRenderTarget(Texture* target) = 0;
    virtual void setWireframeEnabled(bool enabled) = 0;
    // A new orientation resets the viewport to the whole logical surface.
    virtual void setOrientation(OrientationType orientation) = 0;
    virtual void setFovScaleBias(const math::float2& scaleBias) = 0;
    virtual void setCustomModelTransform(const math::float3x4& transform) = 0;
    virtual void setCustomModelTransformEnabled(bool enabled) = 0;
    virtual void setPerspectiveProjection(float fov, float nearPlane, float farPlane, float aspect) = 0;
    virtual void setOrthographicProjection() = 0;
    virtual void setProjection(const math::float4x4& projection) = 0;
    virtual void setTime(float seconds) = 0;
    virtual void setShaderPath(const lang::String& path) = 0;
    // A new surface size resets the viewport to the whole logical surface.
    virtual void reset(int width, int height) = 0;
    virtual void setNativeSize(int width, int height) = 0;

    // ---- Frames
    virtual void beginScene() = 0;
    virtual void endScene() = 0;
    virtual void reloadShaders() = 0;
    // Draws whatever 2D drawing is still queued; the host swaps the buffers.
    virtual void present() = 0;
    // Clears the selected buffers inside the 2D clip rectangle, the colour buffer to the colour.
    virtual void clear(unsigned int color, bool clearColor, bool clearDepth, bool clearStencil) = 0;
    virtual void capture(const lang::String& path) = 0;
    // Reads the frame buffer back into the image, a new one when it is null, and returns it.
    virtual Image* capture(Image* image) = 0;
    virtual void flipWindingOrder() = 0;
    // Hooks around a loss of the GL context; the base versions do nothing.
    virtual void hibernateContext();
    virtual void resumeContext();

    // ---- Common operations
    float aspect() const;
    // The back end's name and description; an empty text for a value outside the table.
    static const char* getString(PlatformType platform);
    static const char* getDescription(PlatformType platform);
    const char* platformString() const;
    // Rotates the point (x, y) in place by orientation(); any value but 1, 2 and 3 leaves it.
    void transformPointToScreen(int& x, int& y) const;
    void enableTextureShadowing(bool enabled);
    bool isTextureShadowingEnabled() const { return m_textureShadowing; }
    Statistics& statistics() { return m_statistics; }
    const Statistics& statistics() const { return m_statistics; }
    // Reads an asset with io::FileInputStream, or a file of the writable data directory; every error of
    // the stream or the image reader passes to the caller.
    Image* createImage(const lang::String& path);
    Image* createImageFromAppData(const lang::String& path);

protected:
    Context();

private:
    Statistics m_statistics;
    bool m_textureShadowing;
};

} // namespace gr
