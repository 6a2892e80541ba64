/*
 * Manages the life of a GL texture and, for render targets, its framebuffer and depth buffer.
 * allocate creates the objects and reserves storage, blt uploads pixels into it, and restore runs
 * both again from the creation parameters and the shadow copies. Binding goes through EGL_State so
 * that its record stays true; allocate, blt and setWrap work on unit 0 and leave nothing bound
 * there. A texture name of 0 means there are no GL objects: blt and setWrap then only remember
 * what a later restore needs.
 */
#include "gr/EGL_Texture.h"

#include "gr/EGL_Context.h"
#include "gr/EGL_State.h"
#include "gr/GraphicsException.h"
#include "lang/Debug.h"
#include "lang/Format.h"

namespace gr
{

namespace
{

// Compressed formats leave type at 0, since glCompressedTexImage2D takes none. Both are 0 for a
// format that has no match.
struct GlFormat
{
    GLenum format = 0;
    GLenum type = 0;
};

// The GL format and type of uploads and storage; the internal format is the format.
GlFormat glFormatOf(const SurfaceFormat& format)
{
    // Formats that differ only in channel order share one entry, because nothing is swapped on
    // upload. P8 goes up as plain luminance bytes, without a palette lookup.
    switch (format.type())
    {
    case SurfaceFormat::SURFACE_R8G8B8:
    case SurfaceFormat::SURFACE_B8G8R8:
        return {GL_RGB, GL_UNSIGNED_BYTE};
    case SurfaceFormat::SURFACE_A8R8G8B8:
    case SurfaceFormat::SURFACE_A8B8G8R8:
        return {GL_RGBA, GL_UNSIGNED_BYTE};
    case SurfaceFormat::SURFACE_R5G6B5:
        return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case SurfaceFormat::SURFACE_P8:
    case SurfaceFormat::SURFACE_L8:
        return {GL_LUMINANCE, GL_UNSIGNED_BYTE};
    case SurfaceFormat::SURFACE_A8L8:
        return {GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE};
    case SurfaceFormat::SURFACE_R4G4B4A4:
        return {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
    case SurfaceFormat::SURFACE_R5G5B5A1:
        return {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1};
    case SurfaceFormat::SURFACE_RGB_PVRTC_GL_2BPP:
        return {GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, 0};
    case SurfaceFormat::SURFACE_RGBA_PVRTC_GL_2BPP:
        return {GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, 0};
    case SurfaceFormat::SURFACE_RGB_PVRTC_GL_4BPP:
        return {GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 0};
    case SurfaceFormat::SURFACE_RGBA_PVRTC_GL_4BPP:
        return {GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 0};
    case SurfaceFormat::SURFACE_ETC1_RGB_4BPP:
        return {GL_ETC1_RGB8_OES, 0};
    default:
        lang::Debug::printf("Trying to create texture with undefined color format: %s\n", format.toString());
        return {};
    }
}

// Compressed levels get their storage from their upload, one whole level per call.
bool isCompressed(const SurfaceFormat& format)
{
    // A range test on the enumerators, so a new format placed between these two counts as
    // compressed.
    return format.type() >= SurfaceFormat::SURFACE_DXT1 &&
           format.type() <= SurfaceFormat::SURFACE_ETC1_RGB_4BPP;
}

// The index of the last level of a full mip chain.
int fullChainLastLevel(int width, int height)
{
    // Counts how often the longer side halves before it reaches 1: 256x64 gives 8, so levels 0 to
    // 8, and 100x30 gives 6 (50, 25, 12, 6, 3, 1).
    int level = 0;
    for (int side = width > height ? width : height; side > 1; side >>= 1)
    {
        ++level;
    }
    return level;
}

// The shorter side reaches 1 first and stays there: at level 5 a 64x8 texture is 2x1, as 8 >> 5
// would be 0.
int levelSide(int side, int level)
{
    const int scaled = side >> level;
    return scaled > 1 ? scaled : 1;
}

// The unit is activated explicitly because bindTexture does nothing when the name is already
// recorded on unit 0. Another unit could then still be active, and the glTexParameteri and upload
// calls that follow would change its texture.
void bindOnUnit0(GLuint name)
{
    EGL_State::setActiveTexture(GL_TEXTURE0);
    EGL_State::bindTexture(0, name);
}

// Turns the active unit's enum into the index bindTexture takes: GL_TEXTURE0 + 2 becomes 2.
void unbindActiveUnit()
{
    EGL_State::bindTexture(static_cast<int>(EGL_State::sm_current.activeTexture - GL_TEXTURE0), 0);
}

} // namespace

// The GL names have to be 0 before allocate runs, because it starts by deleting whatever names it
// finds. If allocate throws, the destructor does not run, so allocate and allocateRenderTarget
// leave no GL objects behind on those paths.
EGL_Texture::EGL_Texture(EGL_Context* context, int width, int height, int lastMipLevel, SurfaceFormat format,
                         EGL_Palette* palette, int usage)
    : m_textureName(0), m_framebuffer(0), m_depthBuffer(0), m_width(width), m_height(height),
      m_format(format), m_context(context), m_createdWidth(width), m_createdHeight(height),
      m_createdLastMipLevel(lastMipLevel), m_createdFormat(format), m_createdUsage(usage), m_restoring(false),
      m_wrap(GL_REPEAT)
{
    allocate(context, width, height, lastMipLevel, format, palette, usage);
}

EGL_Texture::~EGL_Texture()
{
    // After detach there is no context to leave and the names are already 0.
    if (m_context)
    {
        m_context->removeTexture(this);
        deallocate();
    }
}

void EGL_Texture::allocate(EGL_Context* context, int width, int height, int lastMipLevel,
                           SurfaceFormat format, EGL_Palette*, int usage)
{
    deallocate();
    const GLFunctions& f = gl();
    GLint maximum = 0;
    f.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maximum);
    // Checked before a name is generated, so the exception leaves nothing to clean up.
    if (width > maximum || height > maximum)
    {
        lang::throwError(
            GraphicsException(lang::Format("Texture is too large: {0}x{1}, maximum supported size: {2}x{3}",
                                           width, height, maximum, maximum)));
    }
    // Has to be set before allocateRenderTarget, which asks the context which framebuffer to bind
    // again.
    m_context = context;
    f.glGenTextures(1, &m_textureName);
    bindOnUnit0(m_textureName);
    const GlFormat glFormat = glFormatOf(format);
    // A mipmap filter needs the whole chain, or GL treats the texture as incomplete and does not
    // sample it. A 64x64 texture qualifies with last level 6; with last level 0 it gets GL_LINEAR.
    const bool fullChain = lastMipLevel == fullChainLastLevel(width, height);
    f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, fullChain ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // A new GL texture starts with GL_REPEAT, so only another mode needs sending. This is how a
    // wrap mode set earlier survives restore.
    if (m_wrap != GL_REPEAT)
    {
        f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, m_wrap);
        f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, m_wrap);
    }
    // blt fills uncompressed levels with glTexSubImage2D, which needs storage to exist. The null
    // pointer reserves it with undefined contents.
    if (!isCompressed(format))
    {
        for (int level = 0; level <= lastMipLevel; ++level)
        {
            f.glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(glFormat.format), levelSide(width, level),
                           levelSide(height, level), 0, glFormat.format, glFormat.type, nullptr);
        }
    }
    if (usage & Context::USAGE_RENDERTARGET)
    {
        allocateRenderTarget(width, height);
        // allocateRenderTarget has already unbound the texture.
        return;
    }
    unbindActiveUnit();
}

// Called with the texture bound on unit 0.
void EGL_Texture::allocateRenderTarget(int width, int height)
{
    const GLFunctions& f = gl();
    f.glGenFramebuffersOES(1, &m_framebuffer);
    f.glBindFramebufferOES(GL_FRAMEBUFFER_OES, m_framebuffer);
    f.glFramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, m_textureName,
                                0);
    f.glGenRenderbuffersOES(1, &m_depthBuffer);
    f.glBindRenderbufferOES(GL_RENDERBUFFER_OES, m_depthBuffer);
    // Same size as the colour texture, as OES framebuffer completeness requires of attachments.
    f.glRenderbufferStorageOES(GL_RENDERBUFFER_OES, GL_DEPTH_COMPONENT16_OES, width, height);
    f.glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES,
                                   m_depthBuffer);
    // Only remembered here. The bindings are put back first, so that a failure leaves the previous
    // framebuffer in use when the exception is thrown.
    const GLenum status = f.glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES);
    if (status == GL_FRAMEBUFFER_COMPLETE_OES)
    {
        f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // A new target starts magenta with a cleared depth buffer, all of it: the scissor box belongs
        // to the surface.
        EGL_State::disable(GL_SCISSOR_TEST);
        // glClear writes depth only while the depth mask is on. Afterwards the mask is off
        // whatever it was before, so code that wants depth writes has to turn it on again.
        EGL_State::setDepthMask(true);
        const float magenta[4] = {1.0f, 0.0f, 1.0f, 1.0f};
        EGL_State::setClearColor(magenta);
        f.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        EGL_State::setDepthMask(false);
    }
    f.glBindRenderbufferOES(GL_RENDERBUFFER_OES, 0);
    // Drawing goes on where it went: to the context's render target, or the surface.
    f.glBindFramebufferOES(GL_FRAMEBUFFER_OES, m_context ? m_context->renderTargetFramebuffer() : 0);
    unbindActiveUnit();
    if (status != GL_FRAMEBUFFER_COMPLETE_OES)
    {
        // Deletes the texture, depth buffer and framebuffer before throwing, since a failing
        // constructor gets no destructor call.
        deallocate();
        lang::throwError(GraphicsException(
            lang::Format("Render target {0}x{1} of format {2} is not complete: framebuffer status 0x{3,x}",
                         width, height, m_format.toString(), status)));
    }
}

// Each name is set to 0 once deleted, so a second call deletes nothing. allocate relies on this
// when it calls here for a new texture.
void EGL_Texture::deallocate()
{
    const GLFunctions& f = gl();
    if (m_textureName != 0)
    {
        unbindActiveUnit();
        f.glDeleteTextures(1, &m_textureName);
        // GL unbinds a deleted texture from every unit; the cache must not keep it either, or a new
        // texture given the same name would not be bound.
        EGL_State::forgetTexture(m_textureName);
        m_textureName = 0;
    }
    if (m_depthBuffer != 0)
    {
        f.glDeleteRenderbuffersOES(1, &m_depthBuffer);
        m_depthBuffer = 0;
    }
    if (m_framebuffer != 0)
    {
        f.glDeleteFramebuffersOES(1, &m_framebuffer);
        m_framebuffer = 0;
    }
    // Waits until GL has carried out everything sent so far. It runs even when there was nothing
    // to delete, so each allocate pays for it too.
    f.glFinish();
}

void EGL_Texture::restore()
{
    allocate(m_context, m_createdWidth, m_createdHeight, m_createdLastMipLevel, m_createdFormat, nullptr,
             m_createdUsage);
    for (const lang::Ptr<ShadowingSurfaceData>& copy : m_shadowCopies)
    {
        // Keeps blt from adding a new shadow copy, which would grow the array while this loop
        // walks it.
        m_restoring = true;
        blt(copy->x, copy->y, copy->bytes.data(), copy->pitch, copy->level, copy->width, copy->height,
            copy->format, nullptr, copy->paletteFormat);
        m_restoring = false;
    }
}

// Its names may already stand for objects of another context's GL: they are dropped, not deleted.
void EGL_Texture::detach()
{
    m_context = nullptr;
    m_textureName = 0;
    m_framebuffer = 0;
    m_depthBuffer = 0;
}

int EGL_Texture::width() const
{
    return m_width;
}

int EGL_Texture::height() const
{
    return m_height;
}

SurfaceFormat EGL_Texture::format() const
{
    return m_format;
}

void EGL_Texture::blt(int x, int y, const void* data, int pitch, int level, int w, int h,
                      const SurfaceFormat& format, const void*, const SurfaceFormat& paletteFormat)
{
    // Comes before the test for GL objects, so that writes made without them are replayed by
    // restore. The copies add up with every write, and none is dropped here when a later one
    // covers it.
    if (m_context && m_context->isTextureShadowingEnabled() && !m_restoring)
    {
        m_shadowCopies.add(new ShadowingSurfaceData(x, y, data, pitch, level, w, h, format, paletteFormat));
    }
    // Without GL objects (hibernated or detached) only the shadow copy is kept.
    if (m_textureName == 0)
    {
        return;
    }
    const GLFunctions& f = gl();
    bindOnUnit0(m_textureName);
    const GlFormat glFormat = glFormatOf(format);
    if (isCompressed(format))
    {
        // The upload itself creates the level, so w and h have to be the full size of that level.
        f.glCompressedTexImage2D(GL_TEXTURE_2D, level, glFormat.format, w, h, 0, format.getMemoryUsage(w, h),
                                 data);
    }
    else
    {
        // GL's default alignment of 4 would expect padded rows: a row of 3 RGB pixels has 9 bytes,
        // but GL would step 12. The pitch argument is kept in the shadow copy and never reaches
        // GL.
        f.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        f.glTexSubImage2D(GL_TEXTURE_2D, level, x, y, w, h, glFormat.format, glFormat.type, data);
    }
    unbindActiveUnit();
}

void EGL_Texture::setWrap(GLint mode)
{
    if (mode == m_wrap)
    {
        return;
    }
    // Recorded before the test for GL objects, so that allocate can apply it later.
    m_wrap = mode;
    if (m_textureName == 0)
    {
        return;
    }
    const GLFunctions& f = gl();
    bindOnUnit0(m_textureName);
    f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
    f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
    unbindActiveUnit();
}

// Leaves the pixels as they are.
void EGL_Texture::clear() {}

Rect EGL_Texture::rect() const
{
    return Rect(0, 0, m_width, m_height);
}

void EGL_Texture::getData(void**, int*) const {}

const lang::String& EGL_Texture::getName() const
{
    return m_name;
}

void EGL_Texture::setName(const lang::String& name)
{
    m_name = name;
}

int EGL_Texture::pitch() const
{
    return m_format.getMemoryUsage(m_width, 1);
}

} // namespace gr
