#pragma once

#include "gr/Context.h"
#include "gr/EGL_RenderBatcher.h"
#include "gr/GLFunctions.h"
#include "gr/SortBuffer.h"
#include "lang/Array.h"

namespace img
{
class ImageReader;
}

namespace gr
{

class EGL_Primitive;
class EGL_Texture;

// The OpenGL ES 1.1 rendering context, the only implementation of gr::Context: one per process, on the
// GL context the host made current. It keeps the transforms (the projection turned for the screen
// orientation), the viewport, the scissor clip and the render target, creates textures, images,
// palettes, primitives and shaders, batches 2D drawing, and sends every GL state change through the GL
// state cache (EGL_State). Everything runs on the render thread.
class EGL_Context : public Context
{
public:
    // Looks the GL entry points up (gr::GraphicsException naming a missing one) and brings GL into the
    // state the cache believes in. The platform layer's callback is not used on this platform.
    EGL_Context(int width, int height, OrientationType orientation, void (*callback)());
    // Drops pending 2D drawing and detaches the textures still alive; empties the capability records of
    // EGL_State, so a later context sends each capability again.
    ~EGL_Context() override;

    // ---- Factories
    Shader* createShader(const lang::String& name, int flags) override;
    Palette* createPalette(int entries) override;
    // Reads every level of an asset image file; the texture is named by the path.
    Texture* createTexture(const lang::String& path) override;
    // The format becomes one GL uploads as it is (see substituteFormat); usage 8 makes a render target.
    // Throws gr::GraphicsException for a size above GL_MAX_TEXTURE_SIZE, a format GL cannot hold and an
    // incomplete render target.
    Texture* createTexture(int width, int height, int lastMipLevel, const SurfaceFormat& format,
                           Palette* palette, int usage) override;
    // Throws gr::GraphicsException "Cube textures not supported".
    CubeTexture* createCubeTexture(const lang::String& path) override;
    using Context::createImage;
    // Decodes every level of the image file into the image; its texture is named by the name.
    Image* createImage(io::InputStream& stream, const lang::String& name) override;
    // The picture lives in a power-of-two texture; the format is substituted as for textures.
    Image* createImage(int width, int height, int lastMipLevel, const SurfaceFormat& format,
                       Palette* palette) override;
    Primitive* createPrimitive(Primitive::PrimType type, const VertexFormat& format, int vertices,
                               int indices, UsageFlags usage) override;
    // The first pooled primitive of the format and type with room enough, else a new dynamic one with
    // the counts rounded up to multiples of 32. The pool only grows; fill and draw a primitive before
    // asking for the next.
    Primitive* getDynamicPrimitive(Primitive::PrimType type, const VertexFormat& format, int vertices,
                                   int indices) override;

    // ---- 2D drawing
    void begin2D() override;
    void end2D() override;
    void drawLine2D(unsigned int color, int x0, int y0, int x1, int y1, int width) override;
    void drawLine2D(unsigned int color, int* points, int count, int width) override;
    void drawCircle2D(unsigned int color, int x, int y, int radius, int width) override;
    void fillTriangle2D(unsigned int color, int x0, int y0, int x1, int y1, int x2, int y2) override;
    void fillRect2D(unsigned int color, int x, int y, int width, int height) override;
    void fillCircle2D(unsigned int color, int x, int y, int radius) override;
    void texturizeTriangle2D(Image* image, const math::float4& texCoords, int x0, int y0, int x1, int y1,
                             int x2, int y2) override;
    void texturizeRect2D(Image* image, const math::float4& texCoords, int x, int y, int width,
                         int height) override;
    void texturizeCircle2D(Image* image, const math::float4& texCoords, int x, int y, int radius) override;

    // ---- State
    RenderState2D& getRenderState2D() override;
    const Rect& viewport() const override;
    // R5G6B5.
    SurfaceFormat surfaceFormat() const override;
    int width() const override;
    int height() const override;
    int nativeWidth() const override;
    int nativeHeight() const override;
    float time() const override;
    const math::float3x4& customModelTransform() const override;
    bool customModelTransformEnabled() const override;
    const math::float4x4& projectionTransform() const override;
    const math::float2& getFovScaleBias() const override;
    PlatformType platform() const override;
    OrientationType orientation() const override;
    bool ready() const override;
    const lang::String& shaderPath() const override;
    // Copies the whole record.
    void setRenderState2D(const RenderState2D& state) override;
    void setViewport(const Rect& viewport) override;
    // Switches the scissor test on and clips to the rectangle, turned like the viewport.
    void setClipRect(const Rect& clip) override;
    // The texture must be one of this context's render targets, and stay alive while it is the target.
    void setRenderTarget(Texture* target) override;
    void setWireframeEnabled(bool enabled) override;
    void setOrientation(OrientationType orientation) override;
    void setFovScaleBias(const math::float2& scaleBias) override;
    void setCustomModelTransform(const math::float3x4& transform) override;
    void setCustomModelTransformEnabled(bool enabled) override;
    void setPerspectiveProjection(float fov, float nearPlane, float farPlane, float aspect) override;
    // The identity: 2D vertices arrive in clip space.
    void setOrthographicProjection() override;
    // Turned for the orientation and loaded through the cache.
    void setProjection(const math::float4x4& projection) override;
    void setTime(float seconds) override;
    void setShaderPath(const lang::String& path) override;
    void reset(int width, int height) override;
    void setNativeSize(int width, int height) override;

    // ---- Frames
    void beginScene() override;
    void endScene() override;
    void reloadShaders() override;
    // Draws the pending 2D batch.
    void present() override;
    // Clears inside the 2D state's clip rectangle; depth writes stay off afterwards.
    void clear(unsigned int color, bool clearColor, bool clearDepth, bool clearStencil) override;
    void capture(const lang::String& path) override;
    // The whole surface, top row first and opaque, written into the image (a new surface-size
    // A8B8G8R8 one when it is null), whose own format the bytes are taken to be in.
    Image* capture(Image* image) override;
    // Switches the front face between clockwise and counter-clockwise.
    void flipWindingOrder() override;
    // With texture shadowing on, every texture's GL objects go, and come back with their contents.
    void hibernateContext() override;
    void resumeContext() override;

    // ---- The OpenGL ES back end
    EGL_RenderBatcher& getBatcher() { return m_batcher; }
    const RenderState2D& renderState2D() const { return m_renderState; }
    // The cached 2D shaders, each made once: textured ones without and with blending, and the
    // untextured ones.
    Shader* getSpriteShader();
    Shader* getSpriteAlphaShader();
    Shader* getPlainShader();
    Shader* getAlphaPlainShader();
    // "sprite" for a texture without alpha under an alpha factor of 1 or more, "sprite-alpha" otherwise.
    Shader* getTexturedShader(const SurfaceFormat& format);
    // Keeps a reference; createShader clones the first template of a name.
    void addShaderTemplate(Shader* shader);
    void removeShaderTemplates();
    // Called by a texture's destructor; a render target that goes stops being the target.
    void removeTexture(Texture* texture);
    Texture* renderTarget() const { return m_renderTarget; }
    // The GL framebuffer drawing goes to: the render target's, 0 for the surface.
    GLuint renderTargetFramebuffer() const;
    void setWorldMatrix(const math::float4x4& world);
    void setViewMatrix(const math::float4x4& view);
    const math::float4x4& worldMatrix() const { return m_worldMatrix; }
    // Loads the view matrix into the model-view matrix.
    void applyViewMatrix();
    // Loads view x world x translation(y, z, w) x uniform scale(x).
    void applyModelViewMatrix(const math::float4& scaleBias);
    // True when GL's extension list holds the name as a whole word.
    bool isExtensionSupported(const char* name) const;
    // 0xAARRGGBB to red, green, blue and alpha from 0 to 1.
    static void getColorF(unsigned int color, float* rgba);

    // What sorting primitives read: the camera position the shaders store, the bone palette and the
    // scratch space.
    const math::float4& cameraPosition() const { return m_cameraPosition; }
    void setCameraPosition(const math::float4& position) { m_cameraPosition = position; }
    lang::Array<math::float4x4>& bonePalette() { return m_bonePalette; }
    SortBuffer& sortBuffer() { return m_sortBuffer; }

private:
    // The logical rectangle in GL window coordinates: turned for the orientation on the surface, not
    // turned on a render target.
    void toWindowBox(const Rect& rect, int* x, int* y, int* width, int* height) const;
    bool quarterTurned() const;
    // The format a texture of the requested one gets: the byte orders GL's RGB and RGBA uploads take,
    // and B8G8R8 or A8B8G8R8 for every colour format GL cannot hold. Throws gr::GraphicsException for
    // depth formats, UNKNOWN and PVRTC without the extension.
    SurfaceFormat substituteFormat(const SurfaceFormat& format) const;
    // Names the new texture or image (by its texture) and decodes every level the reader holds into it,
    // adding the bytes of the levels above 0 to the count; deletes it when that fails.
    template <class Target>
    Target* readLevels(img::ImageReader& reader, Target* target, Texture& texture, const lang::String& name,
                       unsigned int& levelBytes);
    Shader* cachedShader(lang::Ptr<Shader>& cache, const char* name);
    // 0xAARRGGBB as four floats of 0 to 255 for every vertex; true when it is opaque and so is the
    // render state.
    bool vertexColours(unsigned int color, math::float4* colours, int count) const;
    // The local point (u, v) of a shape at (x, y) in clip space, through the 2D render state.
    math::float3 toClip(float x, float y, float u, float v) const;
    // The rectangle's corners (0, 0), (w, 0), (0, h), (w, h) in pixels and in clip space; false when it lies
    // wholly off the screen.
    bool rectCorners(int x, int y, int w, int h, math::float2* pixels, math::float3* clip) const;

    lang::Array<math::float4x4> m_bonePalette;
    math::float4 m_cameraPosition;
    SortBuffer m_sortBuffer;
    lang::Array<lang::Ptr<Shader>> m_shaderTemplates;
    lang::Array<lang::Ptr<EGL_Primitive>> m_dynamicPrimitives;
    EGL_RenderBatcher m_batcher;
    RenderState2D m_renderState;
    math::float4x4 m_worldMatrix;
    math::float4x4 m_viewMatrix;
    // As last loaded, the orientation's turn included.
    math::float4x4 m_projection;
    // view x world, recomputed when either changed.
    math::float4x4 m_modelView;
    math::float3x4 m_customModelTransform;
    Rect m_viewport;
    int m_surfaceWidth;
    int m_surfaceHeight;
    int m_nativeWidth;
    int m_nativeHeight;
    GLenum m_frontFace;
    bool m_customModelTransformEnabled;
    bool m_modelViewDirty;
    OrientationType m_orientation;
    Texture* m_renderTarget;
    float m_time;
    math::float2 m_fovScaleBias;
    lang::String m_shaderPath;
    lang::Ptr<Shader> m_plainShader;
    lang::Ptr<Shader> m_alphaPlainShader;
    lang::Ptr<Shader> m_spriteShader;
    lang::Ptr<Shader> m_spriteAlphaShader;
    // Not owned: each texture leaves the list when it is destroyed.
    lang::Array<EGL_Texture*> m_textures;
};

// The context of a w x h surface with its thirteen shader templates, without a reference taken.
Context* EGL_createContext(int width, int height, Context::OrientationType orientation);

} // namespace gr
