#pragma once

#include "gr/GLFunctions.h"
#include "gr/ShadowingSurfaceData.h"
#include "gr/Texture.h"
#include "lang/Array.h"
#include "lang/Ptr.h"

namespace gr
{

class EGL_Context;
class EGL_Palette;

// The OpenGL ES 1.1 texture: a GL 2D texture of fixed size, format and mip levels, written level by
// level with blt, and with usage 8 also a render target (an OES framebuffer with a 16-bit depth
// renderbuffer). It lists itself with its context, which releases and re-creates its GL objects around
// a lost GL context; with texture shadowing on, every write is kept on the CPU for that.
class EGL_Texture : public Texture
{
public:
    // Only the context's createTexture constructs textures. Throws gr::GraphicsException when the size
    // exceeds GL_MAX_TEXTURE_SIZE or a render target's framebuffer is not complete.
    EGL_Texture(EGL_Context* context, int width, int height, int lastMipLevel, SurfaceFormat format,
                EGL_Palette* palette, int usage);
    // Leaves its context's list and deletes its GL objects; a detached texture has none left.
    ~EGL_Texture() override;

    // Creates the GL objects, after deleting any it has; the palette is not used.
    void allocate(EGL_Context* context, int width, int height, int lastMipLevel, SurfaceFormat format,
                  EGL_Palette* palette, int usage);
    // Deletes the GL objects it has, each once.
    void deallocate();
    // After a lost GL context: allocates again as created and replays the shadow copies in order,
    // without copying them again.
    void restore();
    // The context is going away: the texture no longer refers to it nor to GL objects.
    void detach();

    int width() const override;
    int height() const override;
    SurfaceFormat format() const override;
    // Uploads without conversion: the data must already be in a layout of the format's GL format and
    // type, rows packed. A compressed format replaces the whole level, wherever (x, y) lies. While the
    // texture has no GL objects, nothing is uploaded.
    void blt(int x, int y, const void* data, int pitch, int level, int w, int h, const SurfaceFormat& format,
             const void* palette, const SurfaceFormat& paletteFormat) override;
    void clear() override;
    Rect rect() const override;
    // The pixels live only in GL: the outputs are left as they are.
    void getData(void** data, int* pitch) const override;
    const lang::String& getName() const override;
    void setName(const lang::String& name) override;

    // The bytes of one row of level 0.
    int pitch() const;
    // GL_REPEAT (GL's default) or GL_CLAMP_TO_EDGE on both axes, now and after a lost GL context.
    void setWrap(GLint mode);
    GLint wrap() const { return m_wrap; }
    GLuint textureName() const { return m_textureName; }
    GLuint framebuffer() const { return m_framebuffer; }
    // Null once the context was destroyed.
    EGL_Context* context() const { return m_context; }
    const lang::Array<lang::Ptr<ShadowingSurfaceData>>& shadowCopies() const { return m_shadowCopies; }

private:
    void allocateRenderTarget(int width, int height);

    GLuint m_textureName;
    GLuint m_framebuffer;
    GLuint m_depthBuffer;
    int m_width;
    int m_height;
    SurfaceFormat m_format;
    lang::String m_name;
    EGL_Context* m_context;
    int m_createdWidth;
    int m_createdHeight;
    int m_createdLastMipLevel;
    SurfaceFormat m_createdFormat;
    int m_createdUsage;
    lang::Array<lang::Ptr<ShadowingSurfaceData>> m_shadowCopies;
    bool m_restoring;
    GLint m_wrap;
};

} // namespace gr
