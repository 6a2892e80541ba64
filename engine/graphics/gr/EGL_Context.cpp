/*
 * Runs a drawing context over OpenGL ES: it makes textures, images, primitives and shaders, keeps
 * the viewport, matrices and render state, and draws 2D shapes. A shape is taken from logical
 * pixels through the render state into clip space, dropped if it is off the screen, and otherwise
 * queued in m_batcher with a shader chosen by opacity. Since drawing is deferred, operations such
 * as changing the viewport, target or winding flush the queue first. Logical coordinates follow
 * the orientation, and toWindowBox turns them into GL's window boxes. Shaders are cloned from
 * templates, so these must be registered before the first shape is drawn.
 */
#include "gr/EGL_Context.h"

#include "gr/EGL_Image.h"
#include "gr/EGL_Palette.h"
#include "gr/EGL_Primitive.h"
#include "gr/EGL_Shader_Default.h"
#include "gr/EGL_State.h"
#include "gr/EGL_Texture.h"
#include "gr/GraphicsException.h"
#include "img/ImageReader.h"
#include "io/FileInputStream.h"
#include "io/PathName.h"
#include "lang/Debug.h"
#include "lang/Format.h"
#include "lang/Math.h"
#include "math/truncate.h"

#include <cmath>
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

// Rounds up to a multiple of 32: 1 gives 32, 32 stays 32 and 33 gives 64. Zero and negative counts
// give 0, so a primitive without indices gets no index space.
int roundUpTo32(int count)
{
    return count > 0 ? (count + 31) / 32 * 32 : 0;
}

// The outline of a circle is 32 chords, a disc 16 wedges of two triangles each.
const int CHORDS = 32;
const int WEDGES = 16;

// One chord spans 2 * PI / 32, or 11.25 degrees, so CHORDS steps close the circle. Changing CHORDS
// means changing the factor 0.03125 as well.
float chordStep()
{
    static const float step = (lang::Math::PI + lang::Math::PI) * 0.03125f;
    return step;
}

// A wedge spans two chord steps, 22.5 degrees, so 16 wedges close the disc and its rim has the
// same 32 points as the outline.
float wedgeStep()
{
    static const float step = 2.0f * ((lang::Math::PI + lang::Math::PI) * 0.03125f);
    return step;
}

// A circle in clip space: the mapped centre and the radii in clip units, which the rotation of the
// render state does not turn.
struct ClipCircle
{
    // Clip space is 2 units across, hence the factor 2 over the size. With scale 1, a radius of
    // 100 on an 800 by 400 screen gives rx = 0.25 and ry = -0.5. The sign of ry is negative
    // because clip y grows upwards while screen y grows downwards.
    ClipCircle(const math::float3& centre, const RenderState2D& state, int radius, int width, int height)
        : centre(centre), rx(static_cast<float>(radius) * 2.0f * state.scale.x / static_cast<float>(width)),
          ry(static_cast<float>(radius) * (-2.0f * state.scale.y / static_cast<float>(height)))
    {
    }

    // Angles run clockwise on the screen from the point right of the centre.
    math::float3 at(float angle) const
    {
        // At a quarter turn the sine is 1 and adds the negative ry, which moves the point below
        // the centre; that makes growing angles run clockwise.
        return math::float3(centre.x + std::cos(angle) * rx, centre.y + std::sin(angle) * ry,
                            EGL_RenderBatcher::DEPTH);
    }

    math::float3 centre;
    float rx;
    float ry;
};

// This is a range test, so it relies on the PVRTC enumerators standing together between these two
// ends.
bool isPvrtc(SurfaceFormat::SurfaceFormatType type)
{
    return type >= SurfaceFormat::SURFACE_RGB_PVRTC_GL_2BPP &&
           type <= SurfaceFormat::SURFACE_RGBA_PVRTC_GL_4BPP;
}

} // namespace

// The surface size starts at 0 by 0 and the orientation at ORIENTATION_0 so that reset() and
// setOrientation() below see a change and set a real viewport. Until then m_viewport holds only a
// very large placeholder.
EGL_Context::EGL_Context(int width, int height, OrientationType orientation, void (*)())
    : m_cameraPosition(0.0f, 0.0f, 0.0f, 1.0f), m_batcher(this), m_worldMatrix(1.0f), m_viewMatrix(1.0f),
      m_projection(1.0f), m_modelView(1.0f), m_customModelTransform(1.0f),
      m_viewport(-32000, -32000, 32000, 32000), m_surfaceWidth(0), m_surfaceHeight(0), m_nativeWidth(width),
      m_nativeHeight(height), m_frontFace(GL_CW), m_customModelTransformEnabled(false),
      m_modelViewDirty(false), m_orientation(ORIENTATION_0), m_renderTarget(nullptr), m_time(0.0f),
      m_fovScaleBias(1.0f, 0.0f)
{
    // The GL entry points have to be loaded before anything below issues a GL call, and EGL_State
    // has to start on this context before it is given state.
    GLFunctions::load();
    EGL_State::startContext();
    EGL_State::setFrontFace(GL_CW);
    EGL_State::enable(GL_DEPTH_TEST);
    // The size comes before the orientation, because setOrientation() derives its viewport from
    // width() and height(), which read the surface size.
    reset(width, height);
    setOrientation(orientation);
}

EGL_Context::~EGL_Context()
{
    // The batcher, shaders and primitives are let go before EGL_State forgets the context, while
    // its record of the GL state still stands.
    m_batcher.reset();
    m_plainShader = nullptr;
    m_alphaPlainShader = nullptr;
    m_spriteShader = nullptr;
    m_spriteAlphaShader = nullptr;
    m_dynamicPrimitives.clear();
    removeShaderTemplates();
    EGL_State::forgetContext();
    // Textures the users still hold outlive the context: they must not reach back into it.
    for (EGL_Texture* texture : m_textures)
    {
        texture->detach();
    }
    m_textures.clear();
}

// ---- Factories

Shader* EGL_Context::createShader(const lang::String& name, int)
{
    // Only the base name is compared, so the directory that cachedShader() puts in front plays no
    // part in the search. The caller gets a clone and the template stays in the list; a name
    // without a template throws.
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

Palette* EGL_Context::createPalette(int entries)
{
    return new EGL_Palette(entries);
}

Texture* EGL_Context::createTexture(const lang::String& path)
{
    io::FileInputStream stream(path);
    img::ImageReader reader(&stream, io::guessFileFormat(path));
    // The reader gives a count of levels while the factory takes the index of the last one: a file
    // with 5 levels passes 4.
    Texture* const texture = createTexture(reader.surfaceWidth(), reader.surfaceHeight(),
                                           reader.mipLevels() - 1, reader.format(), nullptr, USAGE_STATIC);
    return readLevels(reader, texture, *texture, path, statistics().textureBytes);
}

Texture* EGL_Context::createTexture(int width, int height, int lastMipLevel, const SurfaceFormat& format,
                                    Palette* palette, int usage)
{
    // The texture may hold another format than the one asked for, so callers with pixels to upload
    // should ask it for format(). A palette passed in must be an EGL_Palette, such as
    // createPalette() makes, since the cast is unchecked.
    EGL_Texture* const texture = new EGL_Texture(this, width, height, lastMipLevel, substituteFormat(format),
                                                 static_cast<EGL_Palette*>(palette), usage);
    Statistics& counts = statistics();
    counts.texturesCreated += 1;
    counts.textureBytes += static_cast<unsigned int>(texture->format().getMemoryUsage(width, height));
    // The list holds plain pointers and does not own the textures. The destructor,
    // hibernateContext() and resumeContext() walk it, so a texture has to leave through
    // removeTexture() before its memory goes.
    m_textures.add(texture);
    return texture;
}

// Picks the format a texture or image is really stored in. Formats GL takes directly pass through,
// others are replaced by one that the pixels can be converted to, and depth formats or an unknown
// one throw.
SurfaceFormat EGL_Context::substituteFormat(const SurfaceFormat& format) const
{
    switch (format.type())
    {
    case SurfaceFormat::SURFACE_R8G8B8:
        return SurfaceFormat::SURFACE_B8G8R8;
    case SurfaceFormat::SURFACE_A8R8G8B8:
    case SurfaceFormat::SURFACE_P4:
    case SurfaceFormat::SURFACE_P8:
        return SurfaceFormat::SURFACE_A8B8G8R8;
    case SurfaceFormat::SURFACE_ETC1_RGB_4BPP:
        // ETC1 carries no alpha, so the fallback needs none. It costs memory, though: at 4 bits a
        // pixel a 256 by 256 level takes 32 KB, at 16 bits it takes 128 KB.
        return isExtensionSupported("GL_OES_compressed_ETC1_RGB8_texture") ? format
                                                                           : SurfaceFormat::SURFACE_R5G6B5;
    case SurfaceFormat::SURFACE_B8G8R8:
    case SurfaceFormat::SURFACE_A8B8G8R8:
    case SurfaceFormat::SURFACE_R5G6B5:
    case SurfaceFormat::SURFACE_L8:
    case SurfaceFormat::SURFACE_A8L8:
    case SurfaceFormat::SURFACE_R4G4B4A4:
    case SurfaceFormat::SURFACE_R5G5B5A1:
        return format;
    case SurfaceFormat::SURFACE_UNKNOWN:
    case SurfaceFormat::SURFACE_D32:
    case SurfaceFormat::SURFACE_D24:
    case SurfaceFormat::SURFACE_D16:
    case SurfaceFormat::SURFACE_D24S8:
        lang::throwError(GraphicsException(
            lang::Format("Textures cannot hold {0} pixels: not a colour format", format.toString())));
    default:
        break;
    }
    if (isPvrtc(format.type()))
    {
        // Nothing can convert these pixels, and GL would leave the texture blank.
        if (!isExtensionSupported("GL_IMG_texture_compression_pvrtc"))
        {
            lang::throwError(GraphicsException(lang::Format(
                "Textures cannot hold {0} pixels: GL_IMG_texture_compression_pvrtc is not supported",
                format.toString())));
        }
        return format;
    }
    // GL has no upload of these: the pixels are converted into the bytes of its RGB and RGBA uploads.
    return format.hasAlpha() ? SurfaceFormat::SURFACE_A8B8G8R8 : SurfaceFormat::SURFACE_B8G8R8;
}

// Fills the mip levels of a newly made target from the reader. The target is an image or a
// texture, and texture is the one that gets the name; for a plain texture both arguments are the
// same object. On failure the target is deleted here, so callers must not touch it after an
// exception.
template <class Target>
Target* EGL_Context::readLevels(img::ImageReader& reader, Target* target, Texture& texture,
                                const lang::String& name, unsigned int& levelBytes)
{
    try
    {
        texture.setName(name);
        // Pixels are read in the format the target ended up with after substitution, so the reader
        // does the conversion and blt gets matching pixels.
        const SurfaceFormat format = target->format();
        const SurfaceFormat none;
        lang::Array<unsigned char> pixels;
        for (int level = 0; level < reader.mipLevels(); ++level)
        {
            // The size is asked for again on each pass, before the level is read, because every
            // mip level has its own.
            const int width = reader.surfaceWidth();
            const int height = reader.surfaceHeight();
            const int bytes = format.getMemoryUsage(width, height);
            const int pitch = format.getMemoryUsage(width, 1);
            pixels.clear();
            pixels.resize(bytes);
            reader.readSurface(pixels.data(), pitch, width, height, format, nullptr, none);
            target->blt(0, 0, pixels.data(), pitch, level, width, height, format, nullptr, none);
            if (level > 0)
            {
                // Level 0 was counted when the target was created; adding it here would count it
                // twice.
                levelBytes += static_cast<unsigned int>(bytes);
            }
        }
    }
    catch (...)
    {
        delete target;
        throw;
    }
    return target;
}

CubeTexture* EGL_Context::createCubeTexture(const lang::String&)
{
    lang::throwError(GraphicsException(lang::Format("Cube textures not supported")));
}

Image* EGL_Context::createImage(io::InputStream& stream, const lang::String& name)
{
    // The data comes from the stream, but the file format is guessed from the name, so the name
    // has to be a fitting file name even when no such file is opened.
    img::ImageReader reader(&stream, io::guessFileFormat(name));
    Image* const image = createImage(reader.surfaceWidth(), reader.surfaceHeight(), reader.mipLevels() - 1,
                                     reader.format(), nullptr);
    return readLevels(reader, image, *image->getTexture(), name, statistics().imageBytes);
}

Image* EGL_Context::createImage(int width, int height, int lastMipLevel, const SurfaceFormat& format,
                                Palette* palette)
{
    EGL_Image* const image =
        new EGL_Image(this, width, height, lastMipLevel, substituteFormat(format), palette);
    Statistics& counts = statistics();
    counts.imagesCreated += 1;
    // As with textures, the count uses the substituted format and covers level 0 only;
    // readLevels() adds the smaller levels.
    counts.imageBytes += static_cast<unsigned int>(image->format().getMemoryUsage(width, height));
    return image;
}

Primitive* EGL_Context::createPrimitive(Primitive::PrimType type, const VertexFormat& format, int vertices,
                                        int indices, UsageFlags usage)
{
    return new EGL_Primitive(this, type, format, vertices, indices, usage);
}

Primitive* EGL_Context::getDynamicPrimitive(Primitive::PrimType type, const VertexFormat& format,
                                            int vertices, int indices)
{
    // Takes the first primitive with the same format and type and enough room, not the tightest
    // fit. The pool keeps ownership, and a later request may return the same primitive, so its
    // contents last only until then. A request for 40 vertices and 70 indices makes room for 64
    // and 96, which a later one for 60 and 90 reuses.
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
    // For example, 65530 indices round up to 65536, one past the limit, and are held at 65535. A
    // request that is itself above the limit is not reduced.
    if (indexCapacity > MAX_INDICES && indices <= MAX_INDICES)
    {
        indexCapacity = MAX_INDICES;
    }
    const lang::Ptr<EGL_Primitive> primitive(
        new EGL_Primitive(this, type, format, roundUpTo32(vertices), indexCapacity, USAGE_DYNAMIC));
    m_dynamicPrimitives.add(primitive);
    return primitive.ptr();
}

// ---- 2D drawing: shapes go to the batcher in clip space, and not at all when they lie off the screen.

void EGL_Context::begin2D() {}

void EGL_Context::end2D() {}

// Fills count vertex colours on a 0 to 255 scale and returns whether the result is fully opaque.
// Callers use that answer to choose the plain shader over the alpha one, so both the colour's
// alpha and the state's alpha factor take part.
bool EGL_Context::vertexColours(unsigned int color, math::float4* colours, int count) const
{
    float rgba[4];
    getColorF(color, rgba);
    const math::float4 colour(rgba[0] * 255.0f, rgba[1] * 255.0f, rgba[2] * 255.0f, rgba[3] * 255.0f);
    for (int i = 0; i < count; ++i)
    {
        colours[i] = colour;
    }
    return rgba[3] == 1.0f && m_renderState.alphaFactor == 1.0f;
}

// (x, y) is the origin of the shape and (u, v) an offset from it. They are passed separately
// because toPixels() applies the render state to the pair.
math::float3 EGL_Context::toClip(float x, float y, float u, float v) const
{
    return EGL_RenderBatcher::toClip(m_renderState, EGL_RenderBatcher::toPixels(m_renderState, x, y, u, v),
                                     width(), height());
}

bool EGL_Context::rectCorners(int x, int y, int w, int h, math::float2* pixels, math::float3* clip) const
{
    // The corners run top left, top right, bottom left, bottom right, the order in which a batched
    // quad splits into triangles 0-1-2 and 2-1-3. The pixel positions are kept too, as
    // texturizeRect2D() derives its texture coordinates from them.
    const float local[4][2] = {{0.0f, 0.0f},
                               {static_cast<float>(w), 0.0f},
                               {0.0f, static_cast<float>(h)},
                               {static_cast<float>(w), static_cast<float>(h)}};
    for (int i = 0; i < 4; ++i)
    {
        pixels[i] = EGL_RenderBatcher::toPixels(m_renderState, static_cast<float>(x), static_cast<float>(y),
                                                local[i][0], local[i][1]);
        clip[i] = EGL_RenderBatcher::toClip(m_renderState, pixels[i], width(), height());
    }
    return EGL_RenderBatcher::isOnScreen(clip, 4);
}

void EGL_Context::drawLine2D(unsigned int color, int x0, int y0, int x1, int y1, int width)
{
    // A line without length has no direction, and the division by length below would divide by
    // zero.
    if (x1 == x0 && y1 == y0)
    {
        return;
    }
    const float x = static_cast<float>(x0);
    const float y = static_cast<float>(y0);
    const float dx = static_cast<float>(x1 - x0);
    const float dy = static_cast<float>(y1 - y0);
    const math::float3 points[2] = {toClip(x, y, 0.0f, 0.0f), toClip(x, y, dx, dy)};
    if (!EGL_RenderBatcher::isOnScreen(points, 2))
    {
        return;
    }
    // A horizontal line thickens with the vertical scale, a vertical one with the horizontal scale.
    const float length = std::sqrt(dx * dx + dy * dy);
    const float nx = dx / length;
    const float ny = dy / length;
    // The squares of nx and ny add up to 1, so this blends the two scales by direction. A line of
    // dx = 3, dy = 4 and width 10 under scale (2, 1) gives 1 * 10 * 0.36 + 2 * 10 * 0.64 = 16.4,
    // cut to 16.
    const float scaled = m_renderState.scale.y * static_cast<float>(width) * nx * nx +
                         m_renderState.scale.x * static_cast<float>(width) * ny * ny;
    const int lineWidth = math::truncateToInt(scaled);
    math::float4 colours[2];
    Shader* const shader = vertexColours(color, colours, 2) ? getPlainShader() : getAlphaPlainShader();
    // A small scale can truncate the width to 0, so at least 1 is passed and the line does not
    // vanish.
    m_batcher.render(EGL_RenderBatcher::TYPE_LINES, shader, points, nullptr, colours, nullptr,
                     lineWidth > 1 ? lineWidth : 1);
}

void EGL_Context::drawLine2D(unsigned int, int*, int, int) {}

void EGL_Context::drawCircle2D(unsigned int color, int x, int y, int radius, int width)
{
    const ClipCircle circle(toClip(static_cast<float>(x), static_cast<float>(y), 0.0f, 0.0f), m_renderState,
                            radius, this->width(), height());
    // The points are stored as pairs, one start and one end for each chord. The ends are the same
    // running sum one step ahead of the starts, so a chord begins where the one before it ended
    // and the outline has no gaps.
    math::float3 points[2 * CHORDS];
    float start = 0.0f;
    float end = chordStep();
    for (int chord = 0; chord < CHORDS; ++chord)
    {
        points[2 * chord] = circle.at(start);
        points[2 * chord + 1] = circle.at(end);
        start += chordStep();
        end += chordStep();
    }
    // The test takes all the points together, so the circle is queued whole or not at all.
    if (!EGL_RenderBatcher::isOnScreen(points, 2 * CHORDS))
    {
        return;
    }
    math::float4 colours[2];
    Shader* const shader = vertexColours(color, colours, 2) ? getPlainShader() : getAlphaPlainShader();
    for (int chord = 0; chord < CHORDS; ++chord)
    {
        m_batcher.render(EGL_RenderBatcher::TYPE_LINES, shader, points + 2 * chord, nullptr, colours, nullptr,
                         width);
    }
}

void EGL_Context::fillTriangle2D(unsigned int, int, int, int, int, int, int) {}

void EGL_Context::fillRect2D(unsigned int color, int x, int y, int width, int height)
{
    math::float2 pixels[4];
    math::float3 corners[4];
    if (!rectCorners(x, y, width, height, pixels, corners))
    {
        return;
    }
    math::float4 colours[4];
    Shader* const shader = vertexColours(color, colours, 4) ? getPlainShader() : getAlphaPlainShader();
    m_batcher.render(EGL_RenderBatcher::TYPE_QUADS, shader, corners, nullptr, colours, nullptr, 1);
}

void EGL_Context::fillCircle2D(unsigned int color, int x, int y, int radius)
{
    const ClipCircle circle(toClip(static_cast<float>(x), static_cast<float>(y), 0.0f, 0.0f), m_renderState,
                            radius, width(), height());
    // Each wedge's corners make the triangles (start, centre, middle) and (middle, centre, end).
    math::float3 vertices[4 * WEDGES];
    float start = 0.0f;
    float middle = wedgeStep() * 0.5f;
    float end = wedgeStep();
    for (int wedge = 0; wedge < WEDGES; ++wedge)
    {
        vertices[4 * wedge] = circle.at(start);
        // The centre is repeated in each wedge because the batcher takes every wedge as a separate
        // quad of four vertices.
        vertices[4 * wedge + 1] = circle.centre;
        vertices[4 * wedge + 2] = circle.at(middle);
        vertices[4 * wedge + 3] = circle.at(end);
        start += wedgeStep();
        middle += wedgeStep();
        end += wedgeStep();
    }
    if (!EGL_RenderBatcher::isOnScreen(vertices, 4 * WEDGES))
    {
        return;
    }
    math::float4 colours[4];
    Shader* const shader = vertexColours(color, colours, 4) ? getPlainShader() : getAlphaPlainShader();
    for (int wedge = 0; wedge < WEDGES; ++wedge)
    {
        m_batcher.render(EGL_RenderBatcher::TYPE_QUADS, shader, vertices + 4 * wedge, nullptr, colours,
                         nullptr, 1);
    }
}

void EGL_Context::texturizeTriangle2D(Image*, const math::float4&, int, int, int, int, int, int) {}

void EGL_Context::texturizeRect2D(Image* image, const math::float4& pattern, int x, int y, int width,
                                  int height)
{
    math::float2 pixels[4];
    math::float3 corners[4];
    if (!rectCorners(x, y, width, height, pixels, corners))
    {
        return;
    }
    // The pattern is fixed to the screen and repeats through the texture's wrapping, which an image's
    // texture otherwise keeps clamped: the rectangle is drawn on its own, under repeating.
    EGL_Texture& texture = static_cast<EGL_Texture&>(*image->getTexture());
    // Pattern x and y set the length of a repeat in pixels, z and w shift it. If the image fills
    // its texture and pattern.x is 32, su is 1/32 and the picture repeats every 32 pixels. Neither
    // x nor y may be zero.
    const float su =
        1.0f / ((static_cast<float>(image->width()) / static_cast<float>(texture.width())) * pattern.x);
    const float sv =
        1.0f / ((static_cast<float>(image->height()) / static_cast<float>(texture.height())) * pattern.y);
    math::float2 texCoords[4];
    for (int i = 0; i < 4; ++i)
    {
        // The coordinates come from the screen pixels and not from the rectangle's own corners:
        // with su = 1/32 and no shift, pixel 16 always gets 0.5, wherever the rectangle starts.
        texCoords[i] = math::float2(su * (pixels[i].x + pattern.z), sv * (pixels[i].y + pattern.w));
    }
    const GLint wrap = texture.wrap();
    // This flush draws what is queued, perhaps from this same texture, under the old wrap mode.
    // The one after render() draws the rectangle before the old mode returns.
    m_batcher.flush();
    texture.setWrap(GL_REPEAT);
    m_batcher.render(EGL_RenderBatcher::TYPE_TEXTURED_QUADS, getTexturedShader(texture.format()), corners,
                     texCoords, nullptr, image, 1);
    m_batcher.flush();
    texture.setWrap(wrap);
}

void EGL_Context::texturizeCircle2D(Image*, const math::float4&, int, int, int) {}

// ---- State

RenderState2D& EGL_Context::getRenderState2D()
{
    // The reference is writable. Shapes are mapped to clip space when they are drawn, so a change
    // of scale made here moves later shapes but not the vertices already queued.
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

// The logical width: a surface of 480 by 800 turned by a quarter reports 800 by 480.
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

// Turns a logical rectangle, measured from the top left, into a GL box measured from the bottom
// left. On a 480 by 800 surface under ORIENTATION_90, the rectangle (0, 0, 100, 50) becomes (430,
// 0, 480, 100), in the surface's top right corner, and leaves as x = 430, y = 700, width 50,
// height 100.
void EGL_Context::toWindowBox(const Rect& r, int* x, int* y, int* width, int* height) const
{
    // Only the surface is turned by the orientation. For a texture target the box is just flipped
    // by the target's own height.
    if (m_renderTarget)
    {
        *x = r.left();
        *y = m_renderTarget->height() - r.bottom();
        *width = r.width();
        *height = r.height();
        return;
    }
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
    // Queued shapes belong to the old viewport and have to be drawn before it changes. m_viewport
    // keeps the logical rectangle, while GL gets the converted box.
    m_batcher.flush();
    m_viewport = viewport;
    int x, y, width, height;
    toWindowBox(viewport, &x, &y, &width, &height);
    EGL_State::setViewport(x, y, width, height);
}

void EGL_Context::setClipRect(const Rect& clip)
{
    // Unlike setViewport() this does not flush; clear() empties the batcher before it calls here.
    EGL_State::enable(GL_SCISSOR_TEST);
    int x, y, width, height;
    toWindowBox(clip, &x, &y, &width, &height);
    EGL_State::setScissor(x, y, width, height);
}

void EGL_Context::setRenderTarget(Texture* target)
{
    // The order matters: the queue is drawn into the old target first, and m_renderTarget is set
    // before the bind and the viewport because both read it. A null target returns to the surface.
    // The viewport is reset to the whole target, so a custom one must be set afterwards.
    m_batcher.flush();
    m_renderTarget = target;
    gl().glBindFramebufferOES(GL_FRAMEBUFFER_OES, renderTargetFramebuffer());
    setViewport(target ? Rect(0, 0, target->width(), target->height()) : Rect(0, 0, width(), height()));
}

void EGL_Context::setWireframeEnabled(bool) {}

void EGL_Context::setOrientation(OrientationType orientation)
{
    if (orientation != m_orientation)
    {
        m_orientation = orientation;
        // Only the viewport follows the new orientation. The turn is baked into m_projection, so
        // the projection has to be set again to match.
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
    // Identity is enough here, because the 2D shapes are already in clip space; setProjection()
    // still adds the turn.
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
        // Multiplying from the left applies the turn after the projection, in clip space, and
        // leaves depth alone. The index relies on these three orientations having the values 1 to
        // 3. projectionTransform() therefore returns a matrix with the turn included.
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
    // A call with the same size leaves the current viewport alone, even if it covers only part of
    // the surface.
    if (width != m_surfaceWidth || height != m_surfaceHeight)
    {
        m_surfaceWidth = width;
        m_surfaceHeight = height;
        setViewport(Rect(0, 0, this->width(), this->height()));
    }
}

void EGL_Context::setNativeSize(int width, int height)
{
    // The native size is only stored for its getters; it changes neither the viewport nor width()
    // and height().
    m_nativeWidth = width;
    m_nativeHeight = height;
}

// ---- Frames

void EGL_Context::beginScene() {}

// The last 2D batch of the frame is drawn before the frame is shown or read back.
void EGL_Context::endScene()
{
    m_batcher.flush();
}

void EGL_Context::reloadShaders() {}

// The host swaps the buffers.
void EGL_Context::present()
{
    m_batcher.flush();
}

void EGL_Context::clear(unsigned int color, bool clearColor, bool clearDepth, bool clearStencil)
{
    // Shapes queued before the clear must be drawn before it, or they would appear on top of the
    // cleared surface.
    m_batcher.flush();
    // glClear obeys the scissor box, so only the clip rectangle of the render state is wiped.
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
        // glClear writes depth only while the depth mask is on. The mask is switched off again
        // below, so depth writes are off after a depth clear whatever they were before.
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

// Reads back the whole surface as it lies in memory, without undoing the orientation. With a null
// argument it creates the image and returns it, otherwise it fills and returns the one given.
Image* EGL_Context::capture(Image* image)
{
    m_batcher.flush();
    const int rowBytes = m_surfaceWidth * 4;
    lang::Array<unsigned char> pixels;
    pixels.resize(rowBytes * m_surfaceHeight);
    // At four bytes a pixel each row is a multiple of 4, GL's default pack alignment, so the rows
    // arrive without padding.
    gl().glReadPixels(0, 0, m_surfaceWidth, m_surfaceHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (!image)
    {
        image = createImage(m_surfaceWidth, m_surfaceHeight, 0, SurfaceFormat::SURFACE_A8R8G8B8, nullptr);
    }
    // GL's first row is the bottom one.
    lang::Array<unsigned char> topDown;
    topDown.resize(rowBytes * m_surfaceHeight);
    for (int y = 0; y < m_surfaceHeight; ++y)
    {
        // The rows are reversed: with a height of 480, row 0 is taken from row 479.
        const unsigned char* const from = pixels.data() + (m_surfaceHeight - 1 - y) * rowBytes;
        unsigned char* const to = topDown.data() + y * rowBytes;
        for (int x = 0; x < rowBytes; x += 4)
        {
            to[x] = from[x];
            to[x + 1] = from[x + 1];
            to[x + 2] = from[x + 2];
            // Alpha is forced to opaque, so the picture does not depend on the alpha that drawing
            // left in the surface.
            to[x + 3] = 0xFF;
        }
    }
    // The pixels are declared to be in the image's own format, so no conversion is asked for. An
    // image passed in must therefore hold four-byte pixels in the order red, green, blue, alpha
    // and have room for the whole surface.
    image->blt(0, 0, topDown.data(), rowBytes, 0, m_surfaceWidth, m_surfaceHeight, image->format(), nullptr,
               SurfaceFormat());
    return image;
}

void EGL_Context::flipWindingOrder()
{
    // Queued shapes were drawn under the old winding and must reach GL before the front face
    // changes.
    m_batcher.flush();
    m_frontFace = m_frontFace == GL_CW ? GL_CCW : GL_CW;
    EGL_State::setFrontFace(m_frontFace);
}

void EGL_Context::hibernateContext()
{
    lang::Debug::printf("Before release:\n");
    if (isTextureShadowingEnabled())
    {
        // Each unit is unbound before the textures are deallocated, so none of them is still in
        // use by a unit. Unit 0 is left active at the end.
        for (int unit = 0; unit < EGL_State::TEXTURE_UNITS; ++unit)
        {
            EGL_State::setActiveTexture(GL_TEXTURE0 + unit);
            EGL_State::bindTexture(unit, 0);
        }
        EGL_State::setActiveTexture(GL_TEXTURE0);
        for (EGL_Texture* texture : m_textures)
        {
            texture->deallocate();
        }
        // Waits until GL has carried out the releases, so they are complete when the call returns.
        gl().glFinish();
    }
    lang::Debug::printf("After release:\n");
}

void EGL_Context::resumeContext()
{
    lang::Debug::printf("resumeContext\n");
    // The condition must match the one in hibernateContext(), or textures would stay deallocated.
    // Textures are restored from the current list, so one removed in between is not brought back.
    if (isTextureShadowingEnabled())
    {
        for (EGL_Texture* texture : m_textures)
        {
            texture->restore();
        }
        gl().glFinish();
    }
}

// ---- The OpenGL ES back end

Shader* EGL_Context::cachedShader(lang::Ptr<Shader>& cache, const char* name)
{
    // The shader is created on first use and then kept, so a later setShaderPath() does not
    // replace it. If the template is missing, createShader() throws and the cache stays empty for
    // another try. The cache keeps its reference; callers only borrow the pointer.
    if (!cache)
    {
        cache = createShader(io::PathName(m_shaderPath, lang::String(name)).fullPath(), 0);
    }
    return cache.ptr();
}

Shader* EGL_Context::getSpriteShader()
{
    return cachedShader(m_spriteShader, "sprite");
}

Shader* EGL_Context::getSpriteAlphaShader()
{
    return cachedShader(m_spriteAlphaShader, "sprite-alpha");
}

Shader* EGL_Context::getPlainShader()
{
    return cachedShader(m_plainShader, "sprite-plain");
}

Shader* EGL_Context::getAlphaPlainShader()
{
    return cachedShader(m_alphaPlainShader, "sprite-alphaplain");
}

Shader* EGL_Context::getTexturedShader(const SurfaceFormat& format)
{
    // The cheaper choice needs both an opaque format and a full alpha factor: a 5-6-5 texture at
    // factor 0.5 still goes to the alpha shader.
    return !format.hasAlpha() && m_renderState.alphaFactor >= 1.0f ? getSpriteShader()
                                                                   : getSpriteAlphaShader();
}

void EGL_Context::addShaderTemplate(Shader* shader)
{
    // createShader() takes the first match, so a second template with the same name is not
    // reached.
    m_shaderTemplates.add(lang::Ptr<Shader>(shader));
}

void EGL_Context::removeShaderTemplates()
{
    // Shaders already cloned from the templates stay in their caches; only new requests to
    // createShader() will fail.
    m_shaderTemplates.clear();
}

void EGL_Context::removeTexture(Texture* texture)
{
    // Walking backwards keeps the indices still to be visited valid when an entry is removed.
    for (int i = m_textures.size() - 1; i >= 0; --i)
    {
        if (m_textures[i] == texture)
        {
            m_textures.remove(i);
        }
    }
    // Deleting its framebuffer gives the surface back to GL.
    if (m_renderTarget == texture)
    {
        m_renderTarget = nullptr;
    }
}

GLuint EGL_Context::renderTargetFramebuffer() const
{
    // Framebuffer 0 is the window surface. The cast requires that a render target is an
    // EGL_Texture.
    return m_renderTarget ? static_cast<const EGL_Texture*>(m_renderTarget)->framebuffer() : 0;
}

void EGL_Context::setWorldMatrix(const math::float4x4& world)
{
    m_worldMatrix = world;
    // The product is put off until applyModelViewMatrix() needs it, so setting both matrices costs
    // one multiplication.
    m_modelViewDirty = true;
}

void EGL_Context::setViewMatrix(const math::float4x4& view)
{
    m_viewMatrix = view;
    m_modelViewDirty = true;
}

void EGL_Context::applyViewMatrix()
{
    // Loads the view matrix alone, for vertices already in world space. The dirty flag is left as
    // it is, since m_modelView is not touched.
    EGL_State::setMatrixMode(GL_MODELVIEW);
    EGL_State::loadMatrixf(m_viewMatrix);
}

// Loads the model-view matrix with the decoding of vertex positions folded in: x is a uniform
// scale, y, z and w are a translation. With identity matrices, scale 0.5 and bias (10, 0, 0), a
// stored x of 4 comes out as 4 * 0.5 + 10 = 12.
void EGL_Context::applyModelViewMatrix(const math::float4& scaleBias)
{
    if (m_modelViewDirty)
    {
        m_modelView = m_viewMatrix * m_worldMatrix;
        m_modelViewDirty = false;
    }
    const float scale = scaleBias.x;
    // The scale and bias go into a copy, so the cached product stays valid for the next primitive
    // with other values.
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
    // An empty name would make the search below match in the same place for ever, and a name with
    // a space could match two neighbouring entries.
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
    // Searches for whole words, since one extension's name can be the beginning of another's.
    // Skipping the length of a failed match misses nothing: the name has no spaces, so no new word
    // starts inside it.
    for (const char* at = std::strstr(extensions, name); at; at = std::strstr(at + length, name))
    {
        // The comparison with the start comes first, so that at[-1] is not read in front of the
        // string.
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
    // Converts a single pixel from packed 8-bit ARGB to four floats, so rgba needs room for red,
    // green, blue and alpha in that order.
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
        // The templates are registered on a finished context, before anyone can ask it for a
        // shader. If that fails the context is deleted and the exception passed on; otherwise the
        // caller owns the result.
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
