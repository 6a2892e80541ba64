#include "gr/EGL_Context.h"

#include "gr/EGL_Primitive.h"
#include "gr/EGL_Shader_Default.h"
#include "gr/EGL_State.h"
#include "gr/GraphicsException.h"
#include "io/PathName.h"
#include "lang/Format.h"
#include "lang/Math.h"

#include <cstring>

namespace gr
{

namespace
{

// The largest count a 16-bit index array holds.
const int MAX_INDICES = 0xFFFF;

math::float4x4 turnAboutZ(float angle)
{
    return math::float4x4(math::float3x3(math::float3(0.0f, 0.0f, 1.0f), angle),
                          math::float3(0.0f, 0.0f, 0.0f));
}

// Clip space turned for orientations 1, 2 and 3: (x, y) goes to (y, -x), (-x, -y) and (-y, x).
const math::float4x4 ORIENTATION_TURNS[] = {
    turnAboutZ(-lang::Math::PI / 2.0f),
    turnAboutZ(lang::Math::PI),
    turnAboutZ(lang::Math::PI / 2.0f),
};

int roundUpTo32(int count)
{
    return count > 0 ? (count + 31) / 32 * 32 : 0;
}

// For the operations that need the texture and image classes or the 2D batcher, which this back end
// does not have yet.
[[noreturn]] void notSupportedYet(const char* operation)
{
    lang::throwError(GraphicsException(lang::Format("{0} is not supported yet", operation)));
}

} // namespace

EGL_Context::EGL_Context(int width, int height, OrientationType orientation, void (*)())
    : m_cameraPosition(0.0f, 0.0f, 0.0f, 1.0f), m_worldMatrix(1.0f), m_viewMatrix(1.0f), m_projection(1.0f),
      m_modelView(1.0f), m_customModelTransform(1.0f), m_viewport(-32000, -32000, 32000, 32000),
      m_surfaceWidth(0), m_surfaceHeight(0), m_nativeWidth(width), m_nativeHeight(height), m_frontFace(GL_CW),
      m_customModelTransformEnabled(false), m_modelViewDirty(false), m_orientation(ORIENTATION_0),
      m_time(0.0f), m_fovScaleBias(1.0f, 0.0f)
{
    GLFunctions::load();
    EGL_State::setFrontFace(GL_CW);
    EGL_State::enable(GL_DEPTH_TEST);
    // GL starts with dithering on, while the cache records it off: one call makes the record true.
    EGL_State::sm_current.capabilities[GL_DITHER] = false;
    gl().glDisable(GL_DITHER);
    reset(width, height);
    setOrientation(orientation);
}

EGL_Context::~EGL_Context()
{
    m_spriteShader = nullptr;
    m_dynamicPrimitives.clear();
    removeShaderTemplates();
    EGL_State::forgetContext();
}

// ---- Factories

Shader* EGL_Context::createShader(const lang::String& name, int)
{
    const lang::String baseName(io::PathName(name).baseName());
    for (const lang::Ptr<Shader>& shader : m_shaderTemplates)
    {
        if (shader->name() == baseName)
        {
            return shader->clone();
        }
    }
    lang::throwError(GraphicsException(lang::Format("Shader template {0} not found", name)));
}

Palette* EGL_Context::createPalette(int)
{
    notSupportedYet("createPalette");
}

Texture* EGL_Context::createTexture(const lang::String&)
{
    notSupportedYet("createTexture");
}

Texture* EGL_Context::createTexture(int, int, int, const SurfaceFormat&, Palette*, int)
{
    notSupportedYet("createTexture");
}

CubeTexture* EGL_Context::createCubeTexture(const lang::String&)
{
    lang::throwError(GraphicsException(lang::Format("Cube textures not supported")));
}

Image* EGL_Context::createImage(io::InputStream&, const lang::String&)
{
    notSupportedYet("createImage");
}

Image* EGL_Context::createImage(int, int, int, const SurfaceFormat&, Palette*)
{
    notSupportedYet("createImage");
}

Primitive* EGL_Context::createPrimitive(Primitive::PrimType type, const VertexFormat& format, int vertices,
                                        int indices, UsageFlags usage)
{
    return new EGL_Primitive(this, type, format, vertices, indices, usage);
}

Primitive* EGL_Context::getDynamicPrimitive(Primitive::PrimType type, const VertexFormat& format,
                                            int vertices, int indices)
{
    for (const lang::Ptr<EGL_Primitive>& primitive : m_dynamicPrimitives)
    {
        if (primitive->vertexFormat() == format && primitive->type() == type &&
            primitive->vertices() >= vertices && primitive->indices() >= indices)
        {
            return primitive.ptr();
        }
    }
    // Rounding past the 16-bit limit would wrap the index count to nothing.
    int indexCapacity = roundUpTo32(indices);
    if (indexCapacity > MAX_INDICES && indices <= MAX_INDICES)
    {
        indexCapacity = MAX_INDICES;
    }
    const lang::Ptr<EGL_Primitive> primitive(
        new EGL_Primitive(this, type, format, roundUpTo32(vertices), indexCapacity, USAGE_DYNAMIC));
    m_dynamicPrimitives.add(primitive);
    return primitive.ptr();
}

// ---- 2D drawing: the shapes the 2D batcher draws come with it.

void EGL_Context::begin2D() {}

void EGL_Context::end2D() {}

void EGL_Context::drawLine2D(unsigned int, int, int, int, int, int)
{
    notSupportedYet("drawLine2D");
}

void EGL_Context::drawLine2D(unsigned int, int*, int, int) {}

void EGL_Context::drawCircle2D(unsigned int, int, int, int, int)
{
    notSupportedYet("drawCircle2D");
}

void EGL_Context::fillTriangle2D(unsigned int, int, int, int, int, int, int) {}

void EGL_Context::fillRect2D(unsigned int, int, int, int, int)
{
    notSupportedYet("fillRect2D");
}

void EGL_Context::fillCircle2D(unsigned int, int, int, int)
{
    notSupportedYet("fillCircle2D");
}

void EGL_Context::texturizeTriangle2D(Image*, const math::float4&, int, int, int, int, int, int) {}

void EGL_Context::texturizeRect2D(Image*, const math::float4&, int, int, int, int)
{
    notSupportedYet("texturizeRect2D");
}

void EGL_Context::texturizeCircle2D(Image*, const math::float4&, int, int, int) {}

// ---- State

RenderState2D& EGL_Context::getRenderState2D()
{
    return m_renderState;
}

const Rect& EGL_Context::viewport() const
{
    return m_viewport;
}

SurfaceFormat EGL_Context::surfaceFormat() const
{
    return SurfaceFormat::SURFACE_R5G6B5;
}

bool EGL_Context::quarterTurned() const
{
    return m_orientation == ORIENTATION_90 || m_orientation == ORIENTATION_270;
}

int EGL_Context::width() const
{
    return quarterTurned() ? m_surfaceHeight : m_surfaceWidth;
}

int EGL_Context::height() const
{
    return quarterTurned() ? m_surfaceWidth : m_surfaceHeight;
}

int EGL_Context::nativeWidth() const
{
    return m_nativeWidth;
}

int EGL_Context::nativeHeight() const
{
    return m_nativeHeight;
}

float EGL_Context::time() const
{
    return m_time;
}

const math::float3x4& EGL_Context::customModelTransform() const
{
    return m_customModelTransform;
}

bool EGL_Context::customModelTransformEnabled() const
{
    return m_customModelTransformEnabled;
}

const math::float4x4& EGL_Context::projectionTransform() const
{
    return m_projection;
}

const math::float2& EGL_Context::getFovScaleBias() const
{
    return m_fovScaleBias;
}

Context::PlatformType EGL_Context::platform() const
{
    return PLATFORM_EGL;
}

Context::OrientationType EGL_Context::orientation() const
{
    return m_orientation;
}

bool EGL_Context::ready() const
{
    return true;
}

const lang::String& EGL_Context::shaderPath() const
{
    return m_shaderPath;
}

void EGL_Context::setRenderState2D(const RenderState2D& state)
{
    m_renderState = state;
}

void EGL_Context::toWindowBox(const Rect& r, int* x, int* y, int* width, int* height) const
{
    const int w = this->width();
    const int h = this->height();
    Rect box = r;
    switch (m_orientation)
    {
    case ORIENTATION_90:
        box = Rect(h - r.bottom(), r.left(), h - r.top(), r.right());
        break;
    case ORIENTATION_180:
        box = Rect(w - r.right(), h - r.bottom(), w - r.left(), h - r.top());
        break;
    case ORIENTATION_270:
        box = Rect(r.top(), w - r.right(), r.bottom(), w - r.left());
        break;
    default:
        break;
    }
    *x = box.left();
    *y = m_surfaceHeight - box.bottom();
    *width = box.width();
    *height = box.height();
}

void EGL_Context::setViewport(const Rect& viewport)
{
    m_viewport = viewport;
    int x, y, width, height;
    toWindowBox(viewport, &x, &y, &width, &height);
    EGL_State::setViewport(x, y, width, height);
}

void EGL_Context::setClipRect(const Rect& clip)
{
    EGL_State::enable(GL_SCISSOR_TEST);
    int x, y, width, height;
    toWindowBox(clip, &x, &y, &width, &height);
    EGL_State::setScissor(x, y, width, height);
}

void EGL_Context::setRenderTarget(Texture*)
{
    notSupportedYet("setRenderTarget");
}

void EGL_Context::setWireframeEnabled(bool) {}

void EGL_Context::setOrientation(OrientationType orientation)
{
    if (orientation != m_orientation)
    {
        m_orientation = orientation;
        setViewport(Rect(0, 0, width(), height()));
    }
}

void EGL_Context::setFovScaleBias(const math::float2& scaleBias)
{
    m_fovScaleBias = scaleBias;
}

void EGL_Context::setCustomModelTransform(const math::float3x4& transform)
{
    m_customModelTransform = transform;
}

void EGL_Context::setCustomModelTransformEnabled(bool enabled)
{
    m_customModelTransformEnabled = enabled;
}

void EGL_Context::setPerspectiveProjection(float fov, float nearPlane, float farPlane, float aspect)
{
    math::float4x4 projection;
    projection.setPerspectiveProjection(fov, nearPlane, farPlane, aspect);
    setProjection(projection);
}

void EGL_Context::setOrthographicProjection()
{
    setProjection(math::float4x4(1.0f));
}

void EGL_Context::setProjection(const math::float4x4& projection)
{
    EGL_State::setMatrixMode(GL_PROJECTION);
    switch (m_orientation)
    {
    case ORIENTATION_90:
    case ORIENTATION_180:
    case ORIENTATION_270:
        m_projection = ORIENTATION_TURNS[m_orientation - 1] * projection;
        break;
    default:
        m_projection = projection;
        break;
    }
    EGL_State::loadMatrixf(m_projection);
}

void EGL_Context::setTime(float seconds)
{
    m_time = seconds;
}

void EGL_Context::setShaderPath(const lang::String& path)
{
    m_shaderPath = path;
}

void EGL_Context::reset(int width, int height)
{
    if (width != m_surfaceWidth || height != m_surfaceHeight)
    {
        m_surfaceWidth = width;
        m_surfaceHeight = height;
        setViewport(Rect(0, 0, this->width(), this->height()));
    }
}

void EGL_Context::setNativeSize(int width, int height)
{
    m_nativeWidth = width;
    m_nativeHeight = height;
}

// ---- Frames

void EGL_Context::beginScene() {}

void EGL_Context::endScene() {}

void EGL_Context::reloadShaders() {}

// Nothing is queued until there is a 2D batcher: the host swaps the buffers.
void EGL_Context::present() {}

void EGL_Context::clear(unsigned int color, bool clearColor, bool clearDepth, bool clearStencil)
{
    setClipRect(m_renderState.clipRect);
    GLbitfield mask = 0;
    if (clearColor)
    {
        float rgba[4];
        getColorF(color, rgba);
        EGL_State::setClearColor(rgba);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (clearDepth)
    {
        EGL_State::setDepthMask(true);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (clearStencil)
    {
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    if (mask != 0)
    {
        gl().glClear(mask);
    }
    if (clearDepth)
    {
        EGL_State::setDepthMask(false);
    }
}

void EGL_Context::capture(const lang::String&) {}

Image* EGL_Context::capture(Image*)
{
    notSupportedYet("capture");
}

void EGL_Context::flipWindingOrder()
{
    m_frontFace = m_frontFace == GL_CW ? GL_CCW : GL_CW;
    EGL_State::setFrontFace(m_frontFace);
}

void EGL_Context::hibernateContext()
{
    notSupportedYet("hibernateContext");
}

void EGL_Context::resumeContext()
{
    notSupportedYet("resumeContext");
}

// ---- The OpenGL ES back end

Shader* EGL_Context::getSpriteShader()
{
    if (!m_spriteShader)
    {
        m_spriteShader = createShader(io::PathName(m_shaderPath, lang::String("sprite")).fullPath(), 0);
    }
    return m_spriteShader.ptr();
}

void EGL_Context::addShaderTemplate(Shader* shader)
{
    m_shaderTemplates.add(lang::Ptr<Shader>(shader));
}

void EGL_Context::removeShaderTemplates()
{
    m_shaderTemplates.clear();
}

void EGL_Context::setWorldMatrix(const math::float4x4& world)
{
    m_worldMatrix = world;
    m_modelViewDirty = true;
}

void EGL_Context::setViewMatrix(const math::float4x4& view)
{
    m_viewMatrix = view;
    m_modelViewDirty = true;
}

void EGL_Context::applyViewMatrix()
{
    EGL_State::setMatrixMode(GL_MODELVIEW);
    EGL_State::loadMatrixf(m_viewMatrix);
}

void EGL_Context::applyModelViewMatrix(const math::float4& scaleBias)
{
    if (m_modelViewDirty)
    {
        m_modelView = m_viewMatrix * m_worldMatrix;
        m_modelViewDirty = false;
    }
    const float scale = scaleBias.x;
    math::float4x4 modelView = m_modelView;
    for (int row = 0; row < 4; ++row)
    {
        const float* const m = m_modelView.m[row];
        modelView.m[row][3] = m[0] * scaleBias.y + m[1] * scaleBias.z + m[2] * scaleBias.w + m[3];
        for (int column = 0; column < 3; ++column)
        {
            modelView.m[row][column] = m[column] * scale;
        }
    }
    EGL_State::setMatrixMode(GL_MODELVIEW);
    EGL_State::loadMatrixf(modelView);
}

bool EGL_Context::isExtensionSupported(const char* name) const
{
    if (!name || *name == 0 || std::strchr(name, ' '))
    {
        return false;
    }
    const char* const extensions = reinterpret_cast<const char*>(gl().glGetString(GL_EXTENSIONS));
    if (!extensions)
    {
        return false;
    }
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(extensions, name); at; at = std::strstr(at + length, name))
    {
        const bool wordStart = at == extensions || at[-1] == ' ';
        const bool wordEnd = at[length] == ' ' || at[length] == 0;
        if (wordStart && wordEnd)
        {
            return true;
        }
    }
    return false;
}

void EGL_Context::getColorF(unsigned int color, float* rgba)
{
    const SurfaceFormat none;
    SurfaceFormat(SurfaceFormat::SURFACE_A32B32G32R32F)
        .copyPixels(rgba, none, nullptr, SurfaceFormat(SurfaceFormat::SURFACE_A8R8G8B8), &color, none,
                    nullptr, 1);
}

Context* EGL_createContext(int width, int height, Context::OrientationType orientation)
{
    EGL_Context* const context = new EGL_Context(width, height, orientation, nullptr);
    try
    {
        createShaders(context);
    }
    catch (...)
    {
        delete context;
        throw;
    }
    return context;
}

} // namespace gr
