#pragma once

#include "gr/Context.h"
#include "gr/GLFunctions.h"
#include "gr/SortBuffer.h"
#include "lang/Array.h"

namespace gr
{

class EGL_Primitive;

// The OpenGL ES 1.1 rendering context, the only implementation of gr::Context: one per process, on the
// GL context the host made current. It keeps the transforms (the projection turned for the screen
// orientation), the viewport and the scissor clip, creates primitives and shaders, and sends every GL
// state change through the GL state cache (EGL_State). Everything runs on the render thread.
class EGL_Context : public Context
{
public:
    // Looks the GL entry points up (gr::GraphicsException naming a missing one) and brings GL into the
    // state the cache believes in. The platform layer's callback is not used on this platform.
    EGL_Context(int width, int height, OrientationType orientation, void (*callback)());
    // Empties the capability records of EGL_State, so a later context sends each capability again.
    ~EGL_Context() override;

    // ---- Factories
    Shader* createShader(const lang::String& name, int flags) override;
    Palette* createPalette(int entries) override;
    Texture* createTexture(const lang::String& path) override;
    Texture* createTexture(int width, int height, int lastMipLevel, const SurfaceFormat& format,
                           Palette* palette, int usage) override;
    // Throws gr::GraphicsException "Cube textures not supported".
    CubeTexture* createCubeTexture(const lang::String& path) override;
    using Context::createImage;
    Image* createImage(io::InputStream& stream, const lang::String& name) override;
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
    void present() override;
    // Clears inside the 2D state's clip rectangle; depth writes stay off afterwards.
    void clear(unsigned int color, bool clearColor, bool clearDepth, bool clearStencil) override;
    void capture(const lang::String& path) override;
    Image* capture(Image* image) override;
    // Switches the front face between clockwise and counter-clockwise.
    void flipWindingOrder() override;
    void hibernateContext() override;
    void resumeContext() override;

    // ---- The OpenGL ES back end
    // The "sprite" shader, made once.
    Shader* getSpriteShader();
    // Keeps a reference; createShader clones the first template of a name.
    void addShaderTemplate(Shader* shader);
    void removeShaderTemplates();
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
    // The logical rectangle in GL window coordinates of the surface, turned for the orientation.
    void toWindowBox(const Rect& rect, int* x, int* y, int* width, int* height) const;
    bool quarterTurned() const;

    lang::Array<math::float4x4> m_bonePalette;
    math::float4 m_cameraPosition;
    SortBuffer m_sortBuffer;
    lang::Array<lang::Ptr<Shader>> m_shaderTemplates;
    lang::Array<lang::Ptr<EGL_Primitive>> m_dynamicPrimitives;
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
    float m_time;
    math::float2 m_fovScaleBias;
    lang::String m_shaderPath;
    lang::Ptr<Shader> m_spriteShader;
};

// The context of a w x h surface with its thirteen shader templates, without a reference taken.
Context* EGL_createContext(int width, int height, Context::OrientationType orientation);

} // namespace gr
