/*
 * Checks how textures are created, written, released and restored on a real GLES context, by
 * comparing both the recorded GL calls and the pixels read back. A typical test asks the fixture's
 * context for a texture, clears the log, runs one step and compares the log, so that calls from
 * the set-up do not count. The state cache in EGL_State and the installed function table are
 * static and shared with the engine code, so tests also inspect or disturb them directly. Compare
 * the log before using texel(), because reading a pixel records calls of its own.
 */
#include "gr/EGL_Texture.h"

#include "EglContextFixture.h"
#include "gr/GraphicsException.h"
#include "support/ErrorMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using gr::Context;
using gr::EGL_Texture;
using gr::SurfaceFormat;
using test::RecordingGL;

using Calls = std::vector<std::string>;
using Rgba = test::GlesContext::Rgba;

// Puts a table in place whose extension list also names the given extensions, as a GL that has them
// would; the call itself still reaches the real GL, which refuses what it lacks.
class ExtraExtensions
{
public:
    // Copies the current table before anything is replaced, since both the forwarding in getString
    // and the destructor need the earlier entries. The new list is the real one, a space and the
    // added names. Only one instance may live at a time: a second would point s_previous at a
    // table whose glGetString is getString itself, which would then call itself for any name but
    // GL_EXTENSIONS.
    explicit ExtraExtensions(const std::string& names) : m_previous(gr::gl())
    {
        s_previous = &m_previous;
        s_extensions =
            std::string(reinterpret_cast<const char*>(m_previous.glGetString(GL_EXTENSIONS))) + " " + names;
        gr::GLFunctions table = m_previous;
        table.glGetString = &getString;
        gr::GLFunctions::install(table);
    }
    ~ExtraExtensions() { gr::GLFunctions::install(m_previous); }

private:
    // Static because a table entry is a plain function pointer that cannot carry an object, hence
    // the static members it reads. The pointer returned for GL_EXTENSIONS is valid until
    // s_extensions is assigned again.
    static const GLubyte* getString(GLenum name)
    {
        return name == GL_EXTENSIONS ? reinterpret_cast<const GLubyte*>(s_extensions.c_str())
                                     : s_previous->glGetString(name);
    }

    gr::GLFunctions m_previous;
    static inline std::string s_extensions;
    static inline const gr::GLFunctions* s_previous = nullptr;
};

class EGL_TextureTest : public test::EglContextFixture
{
protected:
    // Goes through the context's factory, so that format substitution, refusals and the statistics
    // take part. A usage of 0 asks for no render target.
    lang::Ptr<EGL_Texture> texture(int width, int height, int lastMipLevel, SurfaceFormat format,
                                   int usage = 0)
    {
        return static_cast<EGL_Texture*>(
            context->createTexture(width, height, lastMipLevel, format, nullptr, usage));
    }

    // Calls GL directly and not through the gr::gl() table, so nothing is logged and the state
    // cache is not told. The second bind therefore puts back the name the cache holds for unit 0,
    // which needs unit 0 to be the active one.
    static GLint textureParameter(const EGL_Texture& texture, GLenum name)
    {
        GLint value = 0;
        glBindTexture(GL_TEXTURE_2D, texture.textureName());
        glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
        glBindTexture(GL_TEXTURE_2D, EGL_State::sm_current.boundTexture[0]);
        return value;
    }

    static GLint boundFramebuffer()
    {
        // A failed query leaves the variable untouched, so starting at -1 keeps a failure from
        // passing for 0, the surface.
        GLint name = -1;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &name);
        return name;
    }
};

template <class Action> std::string graphicsErrorOf(Action action)
{
    return test::errorOf<gr::GraphicsException>(action);
}

// ---- Allocation

struct MipCase
{
    int width;
    int height;
    // An index and not a count: 8 means nine levels, 0 to 8.
    int lastMipLevel;
    GLint minFilter;
};

class MinFilter : public EGL_TextureTest, public testing::WithParamInterface<MipCase>
{
};

// A mipmap filter is expected just when the chain reaches 1x1, because GL treats a texture with
// such a filter and missing levels as incomplete and does not sample it.
TEST_P(MinFilter, MipmapsOnlyAFullChain)
{
    const MipCase& c = GetParam();
    const lang::Ptr<EGL_Texture> t =
        texture(c.width, c.height, c.lastMipLevel, SurfaceFormat::SURFACE_A8B8G8R8);
    EXPECT_EQ(textureParameter(*t, GL_TEXTURE_MIN_FILTER), c.minFilter);
    EXPECT_EQ(textureParameter(*t, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(textureParameter(*t, GL_TEXTURE_WRAP_S), GL_REPEAT);
}

// The longer side decides: 256 is 2 to the 8th, so level 8 completes a 256x128 chain. A last level
// of 7 stops 128x256 at 1x2, one short of full, and falls back to GL_LINEAR. A 1x1 texture is a
// full chain with level 0 alone.
INSTANTIATE_TEST_SUITE_P(Chains, MinFilter,
                         testing::Values(MipCase{256, 128, 8, GL_LINEAR_MIPMAP_NEAREST},
                                         MipCase{256, 128, 0, GL_LINEAR}, MipCase{128, 256, 7, GL_LINEAR},
                                         MipCase{1, 1, 0, GL_LINEAR_MIPMAP_NEAREST}));

// Each level halves both sides and no side drops below 1: level 3 is 256/8 by 128/8, or 32x16,
// while at level 8 the height of 128/256 is held at 1. The null pixel pointer reserves storage
// without filling it.
TEST_F(EGL_TextureTest, EveryLevelGetsStorageDownToOnePixel)
{
    const lang::Ptr<EGL_Texture> t = texture(256, 128, 8, SurfaceFormat::SURFACE_B8G8R8);
    const Calls levels = gl.calls("glTexImage2D");
    ASSERT_EQ(levels.size(), 9u);
    EXPECT_EQ(levels[0], RecordingGL::call("glTexImage2D", GL_TEXTURE_2D, 0, GL_RGB, 256, 128, 0, GL_RGB,
                                           GL_UNSIGNED_BYTE, nullptr));
    EXPECT_EQ(levels[3], RecordingGL::call("glTexImage2D", GL_TEXTURE_2D, 3, GL_RGB, 32, 16, 0, GL_RGB,
                                           GL_UNSIGNED_BYTE, nullptr));
    EXPECT_EQ(levels[8], RecordingGL::call("glTexImage2D", GL_TEXTURE_2D, 8, GL_RGB, 1, 1, 0, GL_RGB,
                                           GL_UNSIGNED_BYTE, nullptr));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Allocation leaves unit 0 unbound.
    EXPECT_EQ(EGL_State::sm_current.boundTexture[0], 0u);
}

TEST_F(EGL_TextureTest, TheGlMaximumSideIsTheLimit)
{
    // The limit differs between GL implementations, so it is queried and the expected messages are
    // built from it.
    GLint maximum = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maximum);
    ASSERT_GT(maximum, 0);
    const std::string expected = "Texture is too large: " + std::to_string(maximum + 1) +
                                 "x1, maximum supported size: " + std::to_string(maximum) + "x" +
                                 std::to_string(maximum);
    EXPECT_EQ(graphicsErrorOf([&] { texture(maximum + 1, 1, 0, SurfaceFormat::SURFACE_L8); }), expected);
    EXPECT_EQ(graphicsErrorOf([&] { texture(1, maximum + 1, 0, SurfaceFormat::SURFACE_L8); }),
              "Texture is too large: 1x" + std::to_string(maximum + 1) +
                  ", maximum supported size: " + std::to_string(maximum) + "x" + std::to_string(maximum));
    // Nothing is counted or created for a refused texture.
    EXPECT_EQ(context->statistics().texturesCreated, 0u);
    // The log is empty after the fixture's set-up, so a count of 0 covers both refused creations.
    // It has to be checked before the widest texture below, which does generate a name.
    EXPECT_EQ(gl.count("glGenTextures"), 0);
    // The limit is inclusive: a side of exactly the maximum is accepted.
    const lang::Ptr<EGL_Texture> widest = texture(maximum, 1, 0, SurfaceFormat::SURFACE_L8);
    EXPECT_EQ(widest->width(), maximum);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The requested channel order is replaced at creation, and everything reported afterwards follows
// the created format. With four bytes a pixel, a row of 64 pixels has a pitch of 256 and the whole
// texture counts 64 * 256 = 16384 bytes.
TEST_F(EGL_TextureTest, FactoryCountsTheSubstitutedFormat)
{
    const lang::Ptr<EGL_Texture> t = texture(64, 64, 0, SurfaceFormat::SURFACE_A8R8G8B8);
    EXPECT_EQ(t->format().type(), SurfaceFormat::SURFACE_A8B8G8R8);
    EXPECT_EQ(context->statistics().textureBytes, 64u * 64u * 4u);
    EXPECT_EQ(context->statistics().texturesCreated, 1u);
    EXPECT_EQ(t->pitch(), 256);
    EXPECT_EQ(t->rect(), gr::Rect(0, 0, 64, 64));
    EXPECT_EQ(t->classId(), gr::ContextObject::CLASSID_TEXTURE);
}

struct SubstitutionCase
{
    SurfaceFormat::SurfaceFormatType requested;
    SurfaceFormat::SurfaceFormatType created;
};

class Substitution : public EGL_TextureTest, public testing::WithParamInterface<SubstitutionCase>
{
};

// Every colour format ends as one GL uploads, so a picture of any of them shows.
TEST_P(Substitution, GivesAFormatOfTheGlTable)
{
    const lang::Ptr<EGL_Texture> t = texture(4, 4, 0, GetParam().requested);
    // The requested format's name is added to a failure, because the parameter itself is a bare
    // enum value.
    EXPECT_EQ(t->format().type(), GetParam().created) << SurfaceFormat(GetParam().requested).toString();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Five of these formats stay as they are: R5G6B5, L8, A8L8, R4G4B4A4 and R5G5B5A1. Of the rest,
// R8G8B8, X8R8G8B8 and R5G5B5, which carry no alpha, become B8G8R8. The palette, alpha and DXT
// formats become A8B8G8R8, so that alpha has a channel to go to.
INSTANTIATE_TEST_SUITE_P(
    Formats, Substitution,
    testing::Values(SubstitutionCase{SurfaceFormat::SURFACE_R8G8B8, SurfaceFormat::SURFACE_B8G8R8},
                    SubstitutionCase{SurfaceFormat::SURFACE_P4, SurfaceFormat::SURFACE_A8B8G8R8},
                    SubstitutionCase{SurfaceFormat::SURFACE_P8, SurfaceFormat::SURFACE_A8B8G8R8},
                    SubstitutionCase{SurfaceFormat::SURFACE_R5G6B5, SurfaceFormat::SURFACE_R5G6B5},
                    SubstitutionCase{SurfaceFormat::SURFACE_L8, SurfaceFormat::SURFACE_L8},
                    SubstitutionCase{SurfaceFormat::SURFACE_A8L8, SurfaceFormat::SURFACE_A8L8},
                    SubstitutionCase{SurfaceFormat::SURFACE_R4G4B4A4, SurfaceFormat::SURFACE_R4G4B4A4},
                    SubstitutionCase{SurfaceFormat::SURFACE_R5G5B5A1, SurfaceFormat::SURFACE_R5G5B5A1},
                    SubstitutionCase{SurfaceFormat::SURFACE_X8R8G8B8, SurfaceFormat::SURFACE_B8G8R8},
                    SubstitutionCase{SurfaceFormat::SURFACE_R5G5B5, SurfaceFormat::SURFACE_B8G8R8},
                    SubstitutionCase{SurfaceFormat::SURFACE_A1R5G5B5, SurfaceFormat::SURFACE_A8B8G8R8},
                    SubstitutionCase{SurfaceFormat::SURFACE_A4R4G4B4, SurfaceFormat::SURFACE_A8B8G8R8},
                    SubstitutionCase{SurfaceFormat::SURFACE_A8, SurfaceFormat::SURFACE_A8B8G8R8},
                    SubstitutionCase{SurfaceFormat::SURFACE_DXT1, SurfaceFormat::SURFACE_A8B8G8R8},
                    SubstitutionCase{SurfaceFormat::SURFACE_DXT5, SurfaceFormat::SURFACE_A8B8G8R8}));

// Unlike the colour formats above, these have no substitute, so creation throws and the statistics
// stay at zero.
TEST_F(EGL_TextureTest, DepthAndUnknownFormatsAreRefused)
{
    for (const SurfaceFormat::SurfaceFormatType format :
         {SurfaceFormat::SURFACE_D16, SurfaceFormat::SURFACE_D24S8, SurfaceFormat::SURFACE_UNKNOWN})
    {
        EXPECT_EQ(graphicsErrorOf([&] { texture(4, 4, 0, format); }), std::string("Textures cannot hold ") +
                                                                          SurfaceFormat(format).toString() +
                                                                          " pixels: not a colour format");
    }
    EXPECT_EQ(context->statistics().texturesCreated, 0u);
}

// The first expectation follows whatever the running GL offers, with R5G6B5 as the fallback. The
// second adds the extension after the context was made, so it also relies on the extension list
// being looked at when a texture is created. No pixels are uploaded, so a GL without the format is
// not asked to decode it.
TEST_F(EGL_TextureTest, Etc1StaysWhereGlDecodesIt)
{
    const bool etc1 = context->isExtensionSupported("GL_OES_compressed_ETC1_RGB8_texture");
    EXPECT_EQ(texture(4, 4, 0, SurfaceFormat::SURFACE_ETC1_RGB_4BPP)->format(),
              etc1 ? SurfaceFormat::SURFACE_ETC1_RGB_4BPP : SurfaceFormat::SURFACE_R5G6B5);
    const ExtraExtensions extra("GL_OES_compressed_ETC1_RGB8_texture");
    EXPECT_EQ(texture(4, 4, 0, SurfaceFormat::SURFACE_ETC1_RGB_4BPP)->format(),
              SurfaceFormat::SURFACE_ETC1_RGB_4BPP);
}

// ---- Uploads

TEST_F(EGL_TextureTest, PvrtcNeedsTheExtension)
{
    // The refusal below depends on the extension being absent, so on a GL that has it the test
    // stops here instead of reporting a misleading message.
    ASSERT_FALSE(context->isExtensionSupported("GL_IMG_texture_compression_pvrtc"));
    EXPECT_EQ(graphicsErrorOf([&] { texture(8, 8, 0, SurfaceFormat::SURFACE_RGBA_PVRTC_GL_4BPP); }),
              "Textures cannot hold RGBA_PVRTC_GL_4BPP pixels: GL_IMG_texture_compression_pvrtc is not "
              "supported");
}

// A compressed level is replaced as a whole: the position 10, 3 given for level 0 appears nowhere
// in the recorded call. At 4 bits a pixel 16x8 takes 64 bytes. For 8x4 the same sum gives 16, but
// this PVRTC format stores at least 8x8 pixels' worth, hence 32.
TEST_F(EGL_TextureTest, CompressedLevelsAreUploadedWholeWhereverTheBlockLies)
{
    const ExtraExtensions extra("GL_IMG_texture_compression_pvrtc");
    const lang::Ptr<EGL_Texture> t = texture(16, 8, 1, SurfaceFormat::SURFACE_RGB_PVRTC_GL_4BPP);
    // Compressed levels get their storage from their upload.
    EXPECT_EQ(gl.count("glTexImage2D"), 0);
    const std::vector<unsigned char> level0(64, 0x5A);
    const std::vector<unsigned char> level1(32, 0x5A);
    gl.clear();
    t->blt(10, 3, level0.data(), 0, 0, 16, 8, t->format(), nullptr, SurfaceFormat());
    t->blt(0, 0, level1.data(), 0, 1, 8, 4, t->format(), nullptr, SurfaceFormat());
    EXPECT_EQ(gl.calls("glCompressedTexImage2D"),
              (Calls{RecordingGL::call("glCompressedTexImage2D", GL_TEXTURE_2D, 0, 0x8C00, 16, 8, 0, 64,
                                       static_cast<const void*>(level0.data())),
                     RecordingGL::call("glCompressedTexImage2D", GL_TEXTURE_2D, 1, 0x8C00, 8, 4, 0, 32,
                                       static_cast<const void*>(level1.data()))}));
    // Neither a partial upload nor a row alignment applies to compressed data, so neither call may
    // appear.
    EXPECT_EQ(gl.count("glTexSubImage2D"), 0);
    EXPECT_EQ(gl.count("glPixelStorei"), 0);
    // This GL lacks the format: it refuses the upload, which is all the texture can do here.
    while (glGetError() != GL_NO_ERROR)
    {
    }
}

TEST_F(EGL_TextureTest, UncompressedBlocksGoInPlaceWithPackedRows)
{
    const lang::Ptr<EGL_Texture> t = texture(4, 2, 0, SurfaceFormat::SURFACE_B8G8R8);
    // Three-byte rows of an odd width: only a one-byte unpack alignment reads them right.
    const unsigned char rows[] = {10,  20,  30,  40,  50,  60,  70,  80,  90,
                                  100, 110, 120, 130, 140, 150, 160, 170, 180};
    // As a shader pass leaves it.
    EGL_State::setActiveTexture(GL_TEXTURE1);
    gl.clear();
    // The pitch of 999 is deliberately not the 9 bytes of a row: the rows are read as tightly
    // packed whatever pitch is passed. With GL's default alignment of 4 the second row would be
    // read from byte 12 instead of byte 9.
    t->blt(1, 0, rows, 999, 0, 3, 2, t->format(), nullptr, SurfaceFormat());
    // The whole log is compared, so order matters too: unit 0 is made active before the bind,
    // since a bind goes to the active unit, and the alignment is set before the upload that reads
    // by it.
    EXPECT_EQ(gl.calls(), (Calls{RecordingGL::call("glActiveTexture", GL_TEXTURE0),
                                 RecordingGL::call("glBindTexture", GL_TEXTURE_2D, t->textureName()),
                                 RecordingGL::call("glPixelStorei", GL_UNPACK_ALIGNMENT, 1),
                                 RecordingGL::call("glTexSubImage2D", GL_TEXTURE_2D, 0, 1, 0, 3, 2, GL_RGB,
                                                   GL_UNSIGNED_BYTE, static_cast<const void*>(rows)),
                                 RecordingGL::call("glBindTexture", GL_TEXTURE_2D, 0)}));
    EXPECT_EQ(texel(*t, 1, 0), (Rgba{10, 20, 30, 255}));
    // Texel 3, 1 is column 2, row 1 of the block placed at x = 1, so its bytes start at 1 * 9 + 2
    // * 3 = 15, which is 160. The format has no alpha, so it reads as 255.
    EXPECT_EQ(texel(*t, 3, 1), (Rgba{160, 170, 180, 255}));
}

// ---- Release

TEST_F(EGL_TextureTest, DeallocatingTwiceDeletesEachObjectOnce)
{
    // A render target is used because it owns three GL objects, a texture, a renderbuffer and a
    // framebuffer, and each must be deleted exactly once. The names are zero afterwards, which
    // marks them as released.
    const lang::Ptr<EGL_Texture> t =
        texture(8, 8, 0, SurfaceFormat::SURFACE_A8B8G8R8, Context::USAGE_RENDERTARGET);
    const GLuint name = t->textureName();
    gl.clear();
    t->deallocate();
    t->deallocate();
    EXPECT_EQ(gl.count("glDeleteTextures"), 1);
    EXPECT_EQ(gl.count("glDeleteRenderbuffersOES"), 1);
    EXPECT_EQ(gl.count("glDeleteFramebuffersOES"), 1);
    EXPECT_EQ(gl.count("glFinish"), 2);
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_EQ(t->textureName(), 0u);
    EXPECT_EQ(t->framebuffer(), 0u);
}

TEST_F(EGL_TextureTest, ADeletedNameIsBoundNowhereInTheCache)
{
    lang::Ptr<EGL_Texture> first = texture(2, 2, 0, SurfaceFormat::SURFACE_A8B8G8R8);
    const GLuint name = first->textureName();
    // As a shader pass leaves it: bound on unit 0, unit 1 active.
    EGL_State::bindTexture(0, name);
    EGL_State::setActiveTexture(GL_TEXTURE1);
    // Drops the last reference, which deletes the texture. GL itself unbinds a deleted name, so
    // the cache has to forget it as well, although unit 1 is the active one. Otherwise a later
    // bind of the same number would look redundant and be skipped.
    first = nullptr;
    EXPECT_EQ(EGL_State::sm_current.boundTexture[0], 0u);
    // A texture given the same name again must really be bound to be written.
    gl.clear();
    const lang::Ptr<EGL_Texture> second = texture(2, 2, 0, SurfaceFormat::SURFACE_A8B8G8R8);
    // Creation binds the new name and then unbinds it. A count of 1 would mean that the cache took
    // the name for bound already.
    EXPECT_EQ(gl.count("glBindTexture"), 2);
    const unsigned char white[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                                     255, 255, 255, 255, 255, 255, 255, 255};
    second->blt(0, 0, white, 8, 0, 2, 2, second->format(), nullptr, SurfaceFormat());
    EXPECT_EQ(texel(*second, 1, 1), (Rgba{255, 255, 255, 255}));
}

TEST_F(EGL_TextureTest, ATextureOutlivingItsContextLeavesItAndItsGlAlone)
{
    lang::Ptr<EGL_Texture> t = texture(2, 2, 0, SurfaceFormat::SURFACE_A8B8G8R8);
    // Destroys the context while the texture lives on. The texture has to lose its context pointer
    // and its GL name at this point, so that the later write and its own destruction find nothing
    // to act on. The surface still holds the GL context, so stray calls would be recorded.
    context = nullptr;
    EXPECT_EQ(t->context(), nullptr);
    EXPECT_EQ(t->textureName(), 0u);
    gl.clear();
    const unsigned char pixels[16] = {};
    t->blt(0, 0, pixels, 8, 0, 2, 2, t->format(), nullptr, SurfaceFormat());
    t = nullptr;
    EXPECT_EQ(gl.calls(), Calls{});
}

// ---- Render targets

TEST_F(EGL_TextureTest, ANewRenderTargetIsMagentaClampsAndLeavesTheSurfaceBound)
{
    // A clip of the surface must not keep part of the target from being cleared.
    context->setClipRect(gr::Rect(0, 0, 1, 1));
    const lang::Ptr<EGL_Texture> target =
        texture(32, 16, 0, SurfaceFormat::SURFACE_A8B8G8R8, Context::USAGE_RENDERTARGET);
    EXPECT_NE(target->framebuffer(), 0u);
    EXPECT_EQ(boundFramebuffer(), 0);
    EXPECT_EQ(gl.calls("glCheckFramebufferStatusOES").size(), 1u);
    EXPECT_EQ(gl.calls("glRenderbufferStorageOES"),
              Calls{RecordingGL::call("glRenderbufferStorageOES", GL_RENDERBUFFER_OES,
                                      GL_DEPTH_COMPONENT16_OES, 32, 16)});
    // Ordinary textures get GL_REPEAT, as the MinFilter test shows; a render target clamps on both
    // axes instead.
    EXPECT_EQ(textureParameter(*target, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(textureParameter(*target, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
    EXPECT_FALSE(EGL_State::sm_current.depthMask);
    // The two opposite corners of the 32x16 target and a point inside: a clear held back by the
    // 1x1 clip would miss the last two.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{31, 15}, std::pair{17, 3}})
    {
        EXPECT_EQ(texel(*target, x, y), (Rgba{255, 0, 255, 255})) << x << ", " << y;
    }
}

// Completeness is known only after the texture, renderbuffer and framebuffer exist, so the failure
// path has to delete all three, bind the surface again and leave the statistics untouched.
TEST_F(EGL_TextureTest, AnIncompleteRenderTargetIsRefusedAndReleased)
{
    // Luminance is no colour a framebuffer can draw.
    const std::string error =
        graphicsErrorOf([&] { texture(16, 16, 0, SurfaceFormat::SURFACE_L8, Context::USAGE_RENDERTARGET); });
    // The first 61 characters end with the word "framebuffer"; what follows it in the message is
    // left uncompared.
    EXPECT_EQ(error.substr(0, 61), "Render target 16x16 of format L8 is not complete: framebuffer");
    EXPECT_EQ(gl.count("glDeleteTextures"), 1);
    EXPECT_EQ(gl.count("glDeleteRenderbuffersOES"), 1);
    EXPECT_EQ(gl.count("glDeleteFramebuffersOES"), 1);
    EXPECT_EQ(boundFramebuffer(), 0);
    EXPECT_EQ(context->statistics().texturesCreated, 0u);
}

TEST_F(EGL_TextureTest, DrawingGoesToTheTargetUntilTheSurfaceIsBack)
{
    const lang::Ptr<EGL_Texture> target =
        texture(128, 256, 0, SurfaceFormat::SURFACE_A8B8G8R8, Context::USAGE_RENDERTARGET);
    context->setOrientation(Context::ORIENTATION_90);
    gl.clear();
    context->setRenderTarget(target.ptr());
    EXPECT_EQ(boundFramebuffer(), static_cast<GLint>(target->framebuffer()));
    EXPECT_EQ(context->viewport(), gr::Rect(0, 0, 128, 256));
    gl.clear();
    // A target is not turned, whatever the orientation: rows count from its bottom.
    context->setViewport(gr::Rect(0, 0, 128, 64));
    // GL counts from the bottom, so the top 64 rows of a 256-row target start at 256 - 0 - 64 =
    // 192.
    EXPECT_EQ(gl.calls("glViewport"), Calls{RecordingGL::call("glViewport", 0, 192, 128, 64)});
    // glClear is bounded by the scissor and not by the viewport, so the clip is set to the whole
    // target for the clear to reach row 200.
    context->getRenderState2D().clipRect = gr::Rect(0, 0, 128, 256);
    context->clear(0xFF00FF00, true, false, false);
    context->setRenderTarget(nullptr);
    EXPECT_EQ(boundFramebuffer(), 0);
    EXPECT_EQ(context->viewport(), gr::Rect(0, 0, context->width(), context->height()));
    EXPECT_EQ(texel(*target, 5, 200), (Rgba{0, 255, 0, 255}));
}

// Creating a render target binds its own framebuffer for a while to check and clear it. Afterwards
// the context's current target must be bound again, not simply the surface.
TEST_F(EGL_TextureTest, CreatingATargetWhileDrawingIntoAnotherKeepsDrawingThere)
{
    const lang::Ptr<EGL_Texture> first =
        texture(8, 8, 0, SurfaceFormat::SURFACE_A8B8G8R8, Context::USAGE_RENDERTARGET);
    context->setRenderTarget(first.ptr());
    const lang::Ptr<EGL_Texture> second =
        texture(8, 8, 0, SurfaceFormat::SURFACE_A8B8G8R8, Context::USAGE_RENDERTARGET);
    EXPECT_EQ(boundFramebuffer(), static_cast<GLint>(first->framebuffer()));
    context->setRenderTarget(nullptr);
}

TEST_F(EGL_TextureTest, ATargetThatGoesStopsBeingTheTarget)
{
    lang::Ptr<EGL_Texture> target =
        texture(8, 8, 0, SurfaceFormat::SURFACE_A8B8G8R8, Context::USAGE_RENDERTARGET);
    context->setRenderTarget(target.ptr());
    // The context's target pointer does not keep the texture alive, so this destroys it, and the
    // context has to fall back to the surface.
    target = nullptr;
    EXPECT_EQ(context->renderTarget(), nullptr);
    EXPECT_EQ(boundFramebuffer(), 0);
    // Nothing is compared here: the call just has to work without the target that has gone.
    context->setViewport(gr::Rect(0, 0, 10, 10));
}

// ---- A lost GL context

TEST_F(EGL_TextureTest, ShadowCopiesComeBackInOrderAfterALostContext)
{
    // Comes before the texture is made and written, so that each blt keeps a copy of its block.
    context->enableTextureShadowing(true);
    const lang::Ptr<EGL_Texture> t = texture(4, 4, 2, SurfaceFormat::SURFACE_A8B8G8R8);
    const std::vector<unsigned char> red(64, 0), green(16, 0), blue(4, 0);
    std::vector<std::vector<unsigned char>> blocks = {red, green, blue};
    for (int i = 0; i < 3; ++i)
    {
        for (size_t p = 0; p < blocks[i].size(); p += 4)
        {
            // Block i gets its value in channel i, so red, green and blue tell the three
            // overlapping writes apart in the final picture.
            blocks[i][p + i] = 200;
            blocks[i][p + 3] = 255;
        }
    }
    t->blt(0, 0, blocks[0].data(), 16, 0, 4, 4, t->format(), nullptr, SurfaceFormat());
    // The second write covers the top-left quarter of level 0, the third one pixel of it.
    t->blt(0, 0, blocks[1].data(), 8, 0, 2, 2, t->format(), nullptr, SurfaceFormat());
    t->blt(3, 3, blocks[2].data(), 4, 0, 1, 1, t->format(), nullptr, SurfaceFormat());
    ASSERT_EQ(t->shadowCopies().size(), 3);
    EXPECT_EQ(t->shadowCopies()[1]->pitch, 8);

    gl.clear();
    context->hibernateContext();
    EXPECT_EQ(t->textureName(), 0u);
    EXPECT_EQ(gl.count("glDeleteTextures"), 1);
    // Names and bindings of a lost context mean nothing to the next one, so the cache has to
    // return to unit 0 with nothing bound.
    for (int unit = 0; unit < EGL_State::TEXTURE_UNITS; ++unit)
    {
        EXPECT_EQ(EGL_State::sm_current.boundTexture[unit], 0u);
    }
    EXPECT_EQ(EGL_State::sm_current.activeTexture, static_cast<GLenum>(GL_TEXTURE0));

    gl.clear();
    context->resumeContext();
    EXPECT_NE(t->textureName(), 0u);
    // One call for each of the levels 4x4, 2x2 and 1x1: the storage is allocated again before the
    // copies are uploaded.
    EXPECT_EQ(gl.count("glTexImage2D"), 3);
    EXPECT_EQ(
        gl.calls("glTexSubImage2D"),
        (Calls{RecordingGL::call("glTexSubImage2D", GL_TEXTURE_2D, 0, 0, 0, 4, 4, GL_RGBA, GL_UNSIGNED_BYTE,
                                 static_cast<const void*>(t->shadowCopies()[0]->bytes.data())),
               RecordingGL::call("glTexSubImage2D", GL_TEXTURE_2D, 0, 0, 0, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE,
                                 static_cast<const void*>(t->shadowCopies()[1]->bytes.data())),
               RecordingGL::call("glTexSubImage2D", GL_TEXTURE_2D, 0, 3, 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                                 static_cast<const void*>(t->shadowCopies()[2]->bytes.data()))}));
    EXPECT_EQ(gl.calls().back(), RecordingGL::call("glFinish"));
    // The replay keeps no copies of its own.
    EXPECT_EQ(t->shadowCopies().size(), 3);
    // The order of the replay shows in the overlaps: 0, 0 was written red and then green, 3, 3 red
    // and then blue, and 2, 0 red alone. Replayed the other way round, red would cover everything.
    EXPECT_EQ(texel(*t, 0, 0), (Rgba{0, 200, 0, 255}));
    EXPECT_EQ(texel(*t, 2, 0), (Rgba{200, 0, 0, 255}));
    EXPECT_EQ(texel(*t, 3, 3), (Rgba{0, 0, 200, 255}));
}

TEST_F(EGL_TextureTest, AWriteWhileTheContextIsLostWaitsForTheReplay)
{
    context->enableTextureShadowing(true);
    const lang::Ptr<EGL_Texture> t = texture(2, 2, 0, SurfaceFormat::SURFACE_A8B8G8R8);
    context->hibernateContext();
    gl.clear();
    const std::vector<unsigned char> grey(16, 0x40);
    // With no GL name to write to, the block is kept as a shadow copy alone, and the resume
    // uploads it once.
    t->blt(0, 0, grey.data(), 8, 0, 2, 2, t->format(), nullptr, SurfaceFormat());
    EXPECT_EQ(gl.calls(), Calls{});
    context->resumeContext();
    EXPECT_EQ(gl.count("glTexSubImage2D"), 1);
    EXPECT_EQ(texel(*t, 1, 1), (Rgba{0x40, 0x40, 0x40, 0x40}));
}

TEST_F(EGL_TextureTest, WithoutShadowingALostContextTouchesNothing)
{
    const lang::Ptr<EGL_Texture> t = texture(4, 4, 0, SurfaceFormat::SURFACE_A8B8G8R8);
    const std::vector<unsigned char> pixels(64, 0x7F);
    t->blt(0, 0, pixels.data(), 16, 0, 4, 4, t->format(), nullptr, SurfaceFormat());
    EXPECT_EQ(t->shadowCopies().size(), 0);
    gl.clear();
    context->hibernateContext();
    context->resumeContext();
    // With shadowing off there is nothing to restore the pixels from, so the texture is neither
    // deleted nor created again and keeps its name.
    EXPECT_EQ(gl.calls(), Calls{});
    EXPECT_NE(t->textureName(), 0u);
}

TEST_F(EGL_TextureTest, ARenderTargetComesBackMagentaAndBindsTheSurface)
{
    context->enableTextureShadowing(true);
    const lang::Ptr<EGL_Texture> target =
        texture(8, 8, 0, SurfaceFormat::SURFACE_A8B8G8R8, Context::USAGE_RENDERTARGET);
    context->hibernateContext();
    EXPECT_EQ(target->framebuffer(), 0u);
    context->resumeContext();
    EXPECT_NE(target->framebuffer(), 0u);
    EXPECT_EQ(boundFramebuffer(), 0);
    // What was drawn into a target is not kept; it is built again like a new one, magenta clear
    // included.
    EXPECT_EQ(texel(*target, 4, 4), (Rgba{255, 0, 255, 255}));
}

} // namespace
