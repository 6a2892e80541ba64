/*
 * Drives an EGL_Context through live GL and checks it from two sides: the GL calls that the
 * fixture's recorder notes, and the state or pixels that GL gives back. The fixture supplies the
 * context, its surface and the recorder, and a test clears the recorder just before the step whose
 * calls it pins. EGL_State::sm_current is static and stands between the context and GL, dropping
 * calls that would change nothing, so several tests reset or dirty it first. Later fixtures add a
 * larger surface for reading back drawn frames, and asset and data directories reached through a
 * JNI host for loading images and textures.
 */
#include "gr/EGL_Context.h"

#include "EglContextFixture.h"
#include "JniRecords.h"
#include "engine/graphics/img/ImageFixtures.h"
#include "gr/EGL_State.h"
#include "gr/GraphicsException.h"
#include "gr/Image.h"
#include "gr/Shader.h"
#include "gr/Texture.h"
#include "io/AppDataInputStream.h"
#include "io/IOException.h"
#include "lang/HashtableIterator.h"
#include "support/ErrorMessage.h"
#include "support/Jvm.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

using gr::Context;
using gr::EGL_Context;
using gr::Rect;
using test::RecordingGL;

using Calls = std::vector<std::string>;

// Gives these tests their own suite name and a base for the parameterized suite below. The
// fixture's surface is 64 x 64 here, which is why reset(64, 64) counts as no change and a clip
// bottom of 8 becomes a scissor y of 56.
class EGL_ContextTest : public test::EglContextFixture
{
};

template <class Action> std::string graphicsErrorOf(Action action)
{
    // The action comes as a callable so that it throws inside the helper, which turns the
    // GraphicsException into its message. Callers then compare plain strings.
    return test::errorOf<gr::GraphicsException>(action);
}

// ---- Creation and destruction

// Every value the cache records that differs from what glGet reports, one line each. The scissor box
// and the depth function are recorded as unknown until first set, and are not compared.
std::vector<std::string> cacheDifferencesFromGl(const EGL_State& cache)
{
    // An empty result means cache and GL agree. Collecting every mismatch, instead of stopping at
    // the first, shows in one failure which parts of the state have drifted.
    std::vector<std::string> differences;
    // Both sides are widened to double, which holds every 32-bit integer, enum, bool and float
    // exactly, so one exact comparison serves all kinds of state without rounding.
    const auto compare = [&](const std::string& what, double recorded, double held)
    {
        if (recorded != held)
        {
            differences.push_back(what + ": cache " + std::to_string(recorded) + ", GL " +
                                  std::to_string(held));
        }
    };
    const auto integer = [](GLenum name)
    {
        GLint value = 0;
        glGetIntegerv(name, &value);
        return value;
    };
    const auto compareMatrix = [&](const std::string& what, const math::float4x4& recorded, GLenum name)
    {
        GLfloat held[16];
        glGetFloatv(name, held);
        // GL returns a matrix column by column while float4x4 stores it by rows, so the recorded
        // matrix is transposed before the two are walked as flat arrays of 16. Without this a
        // translation would sit at elements 3, 7 and 11 instead of 12, 13 and 14.
        const math::float4x4 columns = recorded.transpose();
        for (int i = 0; i < 16; ++i)
        {
            compare(what + "[" + std::to_string(i) + "]", (&columns.m[0][0])[i], held[i]);
        }
    };
    // Both selectors are read before the loop below, which switches units with direct GL calls
    // that the cache does not see. They are put back after it, so the comparison itself leaves
    // cache and GL in step.
    GLint activeTexture = integer(GL_ACTIVE_TEXTURE);
    GLint clientActiveTexture = integer(GL_CLIENT_ACTIVE_TEXTURE);
    compare("active texture", cache.activeTexture, activeTexture);
    compare("client active texture", cache.clientActiveTexture, clientActiveTexture);
    compare("matrix mode", cache.appliedMatrixMode, integer(GL_MATRIX_MODE));
    compareMatrix("model-view", cache.matrices[0], GL_MODELVIEW_MATRIX);
    compareMatrix("projection", cache.matrices[1], GL_PROJECTION_MATRIX);
    // Selecting a unit that GL lacks is an error that leaves the previous unit selected, and the
    // cache has room for TEXTURE_UNITS only, so the smaller count bounds the loop.
    const int units = std::min(integer(GL_MAX_TEXTURE_UNITS), EGL_State::TEXTURE_UNITS);
    for (int unit = 0; unit < units; ++unit)
    {
        const std::string name = "unit " + std::to_string(unit);
        glActiveTexture(GL_TEXTURE0 + unit);
        glClientActiveTexture(GL_TEXTURE0 + unit);
        // The capability table keys texturing of a unit as GL_TEXTURE_2D + unit. GL knows only
        // GL_TEXTURE_2D, applied to the active unit, so the key carries the offset and the query
        // does not.
        compare(name + " texturing", cache.capabilities.get(GL_TEXTURE_2D + unit),
                glIsEnabled(GL_TEXTURE_2D));
        compare(name + " binding", cache.boundTexture[unit], integer(GL_TEXTURE_BINDING_2D));
        // Slots 0 and 1 of the matrix array hold model-view and projection; texture matrices
        // follow from slot 2, so unit 3 is found in slot 5.
        compareMatrix(name + " matrix", cache.matrices[2 + unit], GL_TEXTURE_MATRIX);
        compare(name + " coordinate array", cache.textureCoordArray[unit],
                glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    }
    glActiveTexture(activeTexture);
    glClientActiveTexture(clientActiveTexture);
    // Walks whatever capabilities the cache has recorded so far. A capability absent from the
    // table is not compared, since the cache claims nothing about it.
    for (lang::HashtableIterator<unsigned int, bool> it(cache.capabilities);
         it != lang::HashtableIterator<unsigned int, bool>(); ++it)
    {
        // Client arrays are left out of this walk because their state is kept in fields of their
        // own, compared below, or per unit in the loop above.
        const bool clientArray = it.key() == GL_VERTEX_ARRAY || it.key() == GL_NORMAL_ARRAY ||
                                 it.key() == GL_COLOR_ARRAY || it.key() == GL_TEXTURE_COORD_ARRAY ||
                                 it.key() == GL_POINT_SIZE_ARRAY_OES;
        // Keys just above GL_TEXTURE_2D are the cache's own encoding of a unit number. Passing one
        // to glIsEnabled would not ask about that unit's texturing.
        const bool unitKey = it.key() > GL_TEXTURE_2D && it.key() < GL_TEXTURE_2D + EGL_State::TEXTURE_UNITS;
        if (!clientArray && !unitKey && it.key() != 0x80AB && it.key() != GL_TEXTURE_2D)
        {
            compare("capability " + std::to_string(it.key()), it.value(), glIsEnabled(it.key()));
        }
    }
    compare("vertex array", cache.vertexArray, glIsEnabled(GL_VERTEX_ARRAY));
    compare("normal array", cache.normalArray, glIsEnabled(GL_NORMAL_ARRAY));
    compare("colour array", cache.colorArray, glIsEnabled(GL_COLOR_ARRAY));
    compare("point size array", cache.pointSizeArray, glIsEnabled(GL_POINT_SIZE_ARRAY_OES));
    compare("array buffer", cache.arrayBuffer, integer(GL_ARRAY_BUFFER_BINDING));
    compare("element array buffer", cache.elementArrayBuffer, integer(GL_ELEMENT_ARRAY_BUFFER_BINDING));
    compare("blend source", cache.blendSource, integer(GL_BLEND_SRC));
    compare("blend destination", cache.blendDestination, integer(GL_BLEND_DST));
    compare("front face", cache.frontFace, integer(GL_FRONT_FACE));
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // GL reports the viewport as x, y, width and height, while Rect takes left, top, right and
    // bottom, so the size is added to the origin. The inequality goes in as the second value: 0
    // means equal, and a mismatch is listed as 1.
    compare("viewport", 0,
            cache.viewport !=
                Rect(viewport[0], viewport[1], viewport[0] + viewport[2], viewport[1] + viewport[3]));
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    for (int i = 0; i < 4; ++i)
    {
        compare("clear colour[" + std::to_string(i) + "]", cache.clearColor[i], clear[i]);
    }
    GLfloat lineWidth = 0.0f;
    glGetFloatv(GL_LINE_WIDTH, &lineWidth);
    compare("line width", cache.lineWidth, lineWidth);
    GLboolean depthMask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    compare("depth mask", cache.depthMask, depthMask);
    return differences;
}

// The first check covers a fresh context. The state is then dirtied in two ways, through EGL_State
// and behind its back, and a new context must still end with cache and GL equal.
TEST_F(EGL_ContextTest, CreationBringsGlIntoTheStateTheCacheRecords)
{
    EXPECT_EQ(cacheDifferencesFromGl(EGL_State::sm_current), Calls{});
    // What the engine and the game's own drawing leave behind on the GL context that the next context
    // is made on.
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    EGL_State::setClearColor(white);
    EGL_State::setDepthMask(false);
    EGL_State::bindTexture(1, 7);
    EGL_State::enable(GL_TEXTURE_2D + 1);
    EGL_State::setBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    EGL_State::enable(GL_BLEND);
    EGL_State::setLineWidth(3.0f);
    EGL_State::setClientState(GL_VERTEX_ARRAY, true);
    context->setProjection(math::float4x4(2.0f));
    // These calls go straight to GL, so the cache still holds the old matrix mode, texture matrix,
    // lighting and multisample values. A new context that relied on the cache to skip unchanged
    // values would leave them wrong.
    glMatrixMode(GL_TEXTURE);
    glScalef(2.0f, 2.0f, 1.0f);
    glEnable(GL_LIGHTING);
    glDisable(GL_MULTISAMPLE);
    // The reference is dropped on a line of its own so that the old context is destroyed before
    // the new one is built. Assigning the new context directly would build it first and release
    // the old one afterwards.
    context = nullptr;

    context = create(32, 16, Context::ORIENTATION_0);
    EXPECT_EQ(cacheDifferencesFromGl(EGL_State::sm_current), Calls{});
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_DITHER));
    GLint frontFace = 0;
    glGetIntegerv(GL_FRONT_FACE, &frontFace);
    EXPECT_EQ(frontFace, GL_CW);
    // A second context on the same GL context while the first lives keeps the two in step as well.
    const lang::Ptr<EGL_Context> second = create(16, 16, Context::ORIENTATION_0);
    EXPECT_EQ(cacheDifferencesFromGl(EGL_State::sm_current), Calls{});
}

// Destroying the context must put both static records back to their starting values, and empty
// their capability tables, so that nothing looks already sent when the next context is made on the
// same GL context.
TEST_F(EGL_ContextTest, DestructionLetsTheNextContextSendEveryCapabilityAgain)
{
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    EGL_State::setClearColor(white);
    EGL_State::setDepthMask(false);
    EGL_State::bindTexture(1, 7);
    EGL_State::setBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    context = nullptr;
    // Both records are checked: stale values in the defaults would reach the next context just as
    // stale current values would.
    for (const EGL_State* state : {&EGL_State::sm_current, &EGL_State::sm_defaults})
    {
        EXPECT_EQ(state->clearColor[0], 0.0f);
        EXPECT_TRUE(state->depthMask);
        EXPECT_EQ(state->activeTexture, static_cast<GLenum>(GL_TEXTURE0));
        EXPECT_EQ(state->boundTexture[1], 0u);
        EXPECT_EQ(state->blendSource, static_cast<GLenum>(GL_ONE));
    }
    // An empty table is what forces the resend. A capability still recorded as off would be
    // skipped, even if GL had it on.
    EXPECT_EQ(EGL_State::sm_current.capabilities.size(), 0);
    EXPECT_EQ(EGL_State::sm_defaults.capabilities.size(), 0);
    gl.clear();
    context = create(64, 64, Context::ORIENTATION_0);
    // The defaults' one enabled capability, then the context's own depth test; the rest go off.
    EXPECT_EQ(gl.calls("glEnable"), (Calls{RecordingGL::call("glEnable", GL_MULTISAMPLE),
                                           RecordingGL::call("glEnable", GL_DEPTH_TEST)}));
    // The order and full set of the disabled capabilities are left open; only the presence of
    // these four is required. The enabled ones above are pinned exactly and in order.
    const Calls disabled = gl.calls("glDisable");
    for (const GLenum capability : {GL_LIGHTING, GL_BLEND, GL_DITHER, GL_TEXTURE_2D})
    {
        EXPECT_NE(std::find(disabled.begin(), disabled.end(), RecordingGL::call("glDisable", capability)),
                  disabled.end())
            << capability;
    }
}

// A quarter turn makes the logical size of a 480 x 800 surface 800 x 480, and a half turn leaves
// it 480 x 800. The native size stays the same either way.
TEST_F(EGL_ContextTest, LogicalSizeSwapsForQuarterTurns)
{
    context = create(480, 800, Context::ORIENTATION_90);
    EXPECT_EQ(context->width(), 800);
    EXPECT_EQ(context->height(), 480);
    EXPECT_EQ(context->viewport(), Rect(0, 0, 800, 480));
    context->setOrientation(Context::ORIENTATION_180);
    EXPECT_EQ(context->width(), 480);
    EXPECT_EQ(context->nativeWidth(), 480);
    EXPECT_EQ(context->nativeHeight(), 800);
    EXPECT_EQ(context->platform(), Context::PLATFORM_EGL);
    EXPECT_EQ(context->surfaceFormat(), gr::SurfaceFormat::SURFACE_R5G6B5);
}

// ---- Viewport, scissor and size

TEST_F(EGL_ContextTest, ViewportIsTurnedAndSentOnlyWhenItChanges)
{
    context = create(480, 800, Context::ORIENTATION_90);
    // Creation has already set the full viewport, so a smaller one goes first; otherwise the next
    // full-size call would change nothing and send nothing.
    context->setViewport(Rect(0, 0, 100, 100));
    gl.clear();
    context->setViewport(Rect(0, 0, 800, 480));
    EXPECT_EQ(gl.calls(), Calls{RecordingGL::call("glViewport", 0, 0, 480, 800)});

    gl.clear();
    context->setViewport(Rect(0, 0, 800, 480));
    EXPECT_TRUE(gl.calls().empty());

    // Overwriting the record sends nothing itself, but the same rectangle then reaches GL again.
    // The decision to skip therefore rests on EGL_State's record and not on the viewport that the
    // context remembers.
    EGL_State::sm_current = EGL_State::sm_defaults;
    EXPECT_TRUE(gl.calls().empty());
    context->setViewport(Rect(0, 0, 800, 480));
    EXPECT_EQ(gl.calls(), Calls{RecordingGL::call("glViewport", 0, 0, 480, 800)});
}

// One row of the viewport table: the turn, the rectangle passed to setViewport, and the x, y,
// width and height that glViewport must receive.
struct TurnCase
{
    Context::OrientationType orientation;
    Rect logical;
    std::vector<int> box;
};

class ViewportTurn : public EGL_ContextTest, public testing::WithParamInterface<TurnCase>
{
};

// A 480 x 800 surface; logical rectangles are in the turned coordinates, y downwards.
TEST_P(ViewportTurn, MapsTheLogicalRectangleOntoTheSurface)
{
    const TurnCase& c = GetParam();
    context = create(480, 800, c.orientation);
    // Forgets what creation sent. The last case asks for the full surface, which is already the
    // current viewport, and would otherwise produce no call to compare.
    EGL_State::sm_current = EGL_State::sm_defaults;
    gl.clear();
    context->setViewport(c.logical);
    EXPECT_EQ(gl.calls(), Calls{RecordingGL::call("glViewport", c.box[0], c.box[1], c.box[2], c.box[3])});
}

// GL counts y from the bottom of the 480 x 800 surface. Unturned, y is 800 - 70 = 730. At 90
// degrees the box is x = 480 - 70 = 410 and y = 800 - 110 = 690, with width and height swapped. At
// 180 only x is mirrored, 480 - 110 = 370, and at 270 the two coordinates simply change places.
INSTANTIATE_TEST_SUITE_P(
    EGL_Context, ViewportTurn,
    testing::Values(TurnCase{Context::ORIENTATION_0, Rect(10, 20, 110, 70), {10, 730, 100, 50}},
                    TurnCase{Context::ORIENTATION_90, Rect(10, 20, 110, 70), {410, 690, 50, 100}},
                    TurnCase{Context::ORIENTATION_180, Rect(10, 20, 110, 70), {370, 20, 100, 50}},
                    TurnCase{Context::ORIENTATION_270, Rect(10, 20, 110, 70), {20, 10, 50, 100}},
                    // Any other value counts as no turn.
                    TurnCase{
                        static_cast<Context::OrientationType>(7), Rect(0, 0, 480, 800), {0, 0, 480, 800}}));

TEST_F(EGL_ContextTest, InvertedClipRectangleSendsAnEmptyScissorBoxEveryTime)
{
    // The right edge, 10, lies left of the left edge, 30. The width of -20 is sent as 0, because
    // glScissor rejects negative sizes and would keep the old box.
    context->setClipRect(Rect(30, 0, 10, 64));
    EXPECT_EQ(gl.calls(), (Calls{RecordingGL::call("glEnable", GL_SCISSOR_TEST),
                                 RecordingGL::call("glScissor", 30, 0, 0, 64)}));
    gl.clear();
    // The same inverted rectangle is sent a second time, unlike the ordinary one below, whose
    // repeat is dropped. The scissor test is already on, so no further glEnable appears.
    context->setClipRect(Rect(30, 0, 10, 64));
    EXPECT_EQ(gl.calls(), Calls{RecordingGL::call("glScissor", 30, 0, 0, 64)});
    gl.clear();
    context->setClipRect(Rect(0, 0, 16, 8));
    context->setClipRect(Rect(0, 0, 16, 8));
    EXPECT_EQ(gl.calls(), Calls{RecordingGL::call("glScissor", 0, 56, 16, 8)});
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A reset to the present size sends nothing. A new size replaces even a smaller viewport set by
// the caller with the whole surface, here 48 x 32.
TEST_F(EGL_ContextTest, ResetSendsTheWholeSurfaceOnlyForANewSize)
{
    context->reset(64, 64);
    EXPECT_TRUE(gl.calls().empty());
    context->setViewport(Rect(0, 0, 8, 8));
    gl.clear();
    context->reset(48, 32);
    EXPECT_EQ(context->viewport(), Rect(0, 0, 48, 32));
    EXPECT_EQ(gl.calls(), Calls{RecordingGL::call("glViewport", 0, 0, 48, 32)});
}

// ---- Projection and model-view

TEST_F(EGL_ContextTest, ProjectionIsTurnedForTheOrientation)
{
    context->setOrientation(Context::ORIENTATION_90);
    context->setOrthographicProjection();
    // Clip-space (1, 0) lands at (0, -1).
    const math::float4 p = context->projectionTransform().transform(math::float4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.y, -1.0f, 1e-6f);
    GLfloat loaded[16];
    glGetFloatv(GL_PROJECTION_MATRIX, loaded);
    // GL's column order: element 1 is row 1 of column 0.
    EXPECT_NEAR(loaded[1], -1.0f, 1e-6f);
    // Element 4 is row 0 of column 1, so (0, 1) lands at (1, 0). Together with element 1 this
    // makes the matrix a true quarter turn and not a mirror image.
    EXPECT_NEAR(loaded[4], 1.0f, 1e-6f);
}

TEST_F(EGL_ContextTest, ModelViewIsViewTimesWorldWithScaleAndTranslation)
{
    math::float4x4 world(1.0f);
    world.setTranslation(math::float3(1.0f, 2.0f, 3.0f));
    math::float4x4 view(2.0f);
    // float4x4(2.0f) puts 2 on the whole diagonal, including w. With w left at 2 the homogeneous
    // divide would cancel the scale, so it is set back to 1.
    view.m[3][3] = 1.0f;
    context->setWorldMatrix(world);
    context->setViewMatrix(view);
    gl.clear();
    // The vector packs a uniform scale in x and a translation in y, z and w: here scale 0.5 and a
    // move by (1, 0, 0), applied before the world matrix.
    context->applyModelViewMatrix(math::float4(0.5f, 1.0f, 0.0f, 0.0f));
    // 2 x (0.5 p + (1, 0, 0) + (1, 2, 3)): p scaled by 1, moved by (4, 4, 6).
    GLfloat loaded[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, loaded);
    EXPECT_FLOAT_EQ(loaded[0], 1.0f);
    EXPECT_FLOAT_EQ(loaded[12], 4.0f);
    EXPECT_FLOAT_EQ(loaded[13], 4.0f);
    EXPECT_FLOAT_EQ(loaded[14], 6.0f);
    EXPECT_EQ(gl.count("glLoadMatrixf"), 1);
    // The same inputs give the matrix that is already loaded, so the count of loads stays at 1.
    context->applyModelViewMatrix(math::float4(0.5f, 1.0f, 0.0f, 0.0f));
    EXPECT_EQ(gl.count("glLoadMatrixf"), 1);
}

// ---- Clearing and winding

TEST_F(EGL_ContextTest, ClearFillsTheClipRectangleAndLeavesDepthWritesOff)
{
    // The clip rectangle is written straight into the 2D render state, and clear has to apply it.
    // Column 0 is inside the 32 wide area and takes the colour; column 40 is outside and keeps its
    // zeros.
    context->getRenderState2D().clipRect = Rect(0, 0, 32, 64);
    context->clear(0xFF204080, true, true, false);
    EXPECT_EQ(surface.pixel(0, 0), (test::GlesContext::Rgba{32, 64, 128, 255}));
    EXPECT_EQ(surface.pixel(40, 0), (test::GlesContext::Rgba{0, 0, 0, 0}));
    // Starts as GL_TRUE so that a query which wrote nothing would fail the check. Clearing depth
    // needs depth writes on, so clear must turn them off again in GL and in the cache alike.
    GLboolean depthWrites = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_EQ(depthWrites, GL_FALSE);
    EXPECT_FALSE(EGL_State::sm_current.depthMask);

    gl.clear();
    // With all three flags off nothing is cleared, and not even the clear colour is sent.
    context->clear(0xFF204080, false, false, false);
    EXPECT_EQ(gl.count("glClear"), 0);
    EXPECT_EQ(gl.count("glClearColor"), 0);
}

// Creation leaves the front face clockwise, so the first flip sends GL_CCW and the second returns
// to GL_CW.
TEST_F(EGL_ContextTest, FlipWindingOrderAlternatesTheFrontFace)
{
    context->flipWindingOrder();
    context->flipWindingOrder();
    EXPECT_EQ(gl.calls(),
              (Calls{RecordingGL::call("glFrontFace", GL_CCW), RecordingGL::call("glFrontFace", GL_CW)}));
}

// Colours are packed as alpha, red, green, blue from the top byte down. 0x80FF4000 splits into
// alpha 128, red 255, green 64 and blue 0, each divided by 255 and stored with alpha last. The
// function is static, so no context is needed.
TEST(EGL_Context, ColoursConvertToFloatsInRgbaOrder)
{
    float rgba[4];
    EGL_Context::getColorF(0x80FF4000, rgba);
    EXPECT_FLOAT_EQ(rgba[0], 1.0f);
    EXPECT_FLOAT_EQ(rgba[1], 64.0f / 255.0f);
    EXPECT_FLOAT_EQ(rgba[2], 0.0f);
    EXPECT_FLOAT_EQ(rgba[3], 128.0f / 255.0f);
}

// ---- Factories

TEST_F(EGL_ContextTest, DynamicPrimitivesComeFromAPoolInSizesOf32)
{
    gr::VertexFormat format;
    format.addPosition(gr::VertexFormat::DF_V3_32);
    // Vertex counts round up to a multiple of 32: 33 and 40 both become 64 and share one
    // primitive, while 65 no longer fits in it. Another primitive type or vertex format also gets
    // a primitive of its own.
    gr::Primitive* const first = context->getDynamicPrimitive(gr::Primitive::PRIM_TRI, format, 33, 0);
    EXPECT_EQ(first->vertices(), 64);
    EXPECT_EQ(first->indices(), 0);
    EXPECT_EQ(context->getDynamicPrimitive(gr::Primitive::PRIM_TRI, format, 40, 0), first);
    EXPECT_NE(context->getDynamicPrimitive(gr::Primitive::PRIM_LINE, format, 40, 0), first);
    EXPECT_NE(context->getDynamicPrimitive(gr::Primitive::PRIM_TRI, format, 65, 0), first);
    gr::VertexFormat coloured = format;
    coloured.addDiffuse(gr::VertexFormat::DF_V4_8);
    EXPECT_NE(context->getDynamicPrimitive(gr::Primitive::PRIM_TRI, coloured, 8, 0), first);
    // Nothing dynamic touches GL buffers.
    EXPECT_EQ(gl.count("glGenBuffers"), 0);
}

TEST_F(EGL_ContextTest, DynamicPrimitiveNearTheIndexLimitKeepsItsIndices)
{
    gr::VertexFormat format;
    format.addPosition(gr::VertexFormat::DF_V3_32);
    // 65530 rounds up to 65536, one more than 16 bits can hold, and would become 0 if cut to that
    // width. The count is capped at 65535 instead, so a later request for exactly 65535 finds the
    // same primitive.
    gr::Primitive* const primitive = context->getDynamicPrimitive(gr::Primitive::PRIM_TRI, format, 3, 65530);
    EXPECT_EQ(primitive->indices(), 65535);
    EXPECT_EQ(context->getDynamicPrimitive(gr::Primitive::PRIM_TRI, format, 3, 65535), primitive);
}

TEST_F(EGL_ContextTest, ShadersAreClonesOfTheTemplateOfTheBaseName)
{
    // The directory and extension are stripped before the lookup, so "dir/sprite.fx" and "sprite"
    // find the same template.
    const lang::Ptr<gr::Shader> sprite = context->createShader("dir/sprite.fx", 0);
    EXPECT_STREQ(sprite->name().c_str(), "sprite");
    const lang::Ptr<gr::Shader> another = context->createShader("sprite", 0);
    // Both references are still held, so differing pointers prove two separate clones and not one
    // address used twice.
    EXPECT_NE(another, sprite);
    context->setShaderPath("shaders/gl");
    EXPECT_STREQ(context->getSpriteShader()->name().c_str(), "sprite");
    // Unlike createShader, getSpriteShader hands back the same shader on every call.
    EXPECT_EQ(context->getSpriteShader(), context->getSpriteShader());
    EXPECT_EQ(graphicsErrorOf([&] { context->createShader("nope", 0); }), "Shader template nope not found");
    // The lookup is case-sensitive, and the message quotes the name as the caller passed it, not
    // the stripped form.
    EXPECT_EQ(graphicsErrorOf([&] { context->createShader("dir/Sprite.fx", 0); }),
              "Shader template dir/Sprite.fx not found");
    context->removeShaderTemplates();
    EXPECT_EQ(graphicsErrorOf([&] { context->createShader("sprite", 0); }),
              "Shader template sprite not found");
}

TEST_F(EGL_ContextTest, CubeTexturesAreRefused)
{
    EXPECT_EQ(graphicsErrorOf([&] { context->createCubeTexture("sky.dds"); }), "Cube textures not supported");
}

TEST_F(EGL_ContextTest, ExtensionsMatchOnlyWholeNames)
{
    const std::string extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const std::string first = extensions.substr(0, extensions.find(' '));
    // Guards the shortened names below, which must still be non-empty to test anything beyond the
    // empty-name case.
    ASSERT_GT(first.size(), 4u);
    EXPECT_TRUE(context->isExtensionSupported(first.c_str()));
    EXPECT_TRUE(context->isExtensionSupported("GL_OES_framebuffer_object"));
    EXPECT_FALSE(context->isExtensionSupported(""));
    // GL lists its extensions in one string separated by spaces. A plain substring search would
    // accept a name cut at either end, or one with a trailing space, so each of these must fail.
    EXPECT_FALSE(context->isExtensionSupported(first.substr(0, first.size() - 1).c_str()));
    EXPECT_FALSE(context->isExtensionSupported(first.substr(1).c_str()));
    EXPECT_FALSE(context->isExtensionSupported((first + " ").c_str()));
    EXPECT_FALSE(context->isExtensionSupported(nullptr));
}

// ---- A frame of 2D drawing, read back

using Rgba = test::GlesContext::Rgba;

class EGL_ContextFrameTest : public test::EglContextFixture
{
protected:
    // A 480 x 320 surface leaves room to draw the shapes of a frame apart from each other and
    // sample each one on its own.
    EGL_ContextFrameTest() : EglContextFixture(480, 320) {}

    // The pixel at (x, y) of the screen, row 0 at the top.
    Rgba screen(int x, int y) const { return surface.pixel(x, surface.height() - 1 - y); }

    // A w x h picture of one colour, given as red, green and blue bytes.
    lang::Ptr<gr::Image> picture(int w, int h, Rgba colour)
    {
        const lang::Ptr<gr::Image> image =
            context->createImage(w, h, 0, gr::SurfaceFormat::SURFACE_B8G8R8, nullptr);
        std::vector<unsigned char> pixels;
        for (int i = 0; i < w * h; ++i)
        {
            // Copies red, green and blue and leaves out alpha, since the image format has three
            // bytes per pixel. Rows are therefore w * 3 bytes long without padding, the pitch
            // given to blt.
            pixels.insert(pixels.end(), colour.begin(), colour.begin() + 3);
        }
        image->blt(0, 0, pixels.data(), w * 3, 0, w, h, image->format(), nullptr, gr::SurfaceFormat());
        return image;
    }
};

TEST_F(EGL_ContextFrameTest, FillsDiscsLinesAndImagesShowTheirColours)
{
    context->clear(0xFF000000, true, false, false);
    context->fillRect2D(0xFFFF0000, 10, 10, 100, 50);
    // Starts at x = 60, over the right half of the red rectangle. Alpha 128 leaves red at 255 x
    // 127 / 255 = 127 and gives blue 128; the checks allow 1 for rounding.
    context->fillRect2D(0x800000FF, 60, 10, 50, 50);
    context->fillCircle2D(0xFF00FF00, 300, 100, 40);
    context->drawLine2D(0xFFFFFFFF, 10, 200, 200, 200, 1);
    const lang::Ptr<gr::Image> yellow = picture(8, 8, Rgba{255, 255, 0, 255});
    yellow->draw(context.ptr(), 400.0f, 10.0f, 0, 0, 8, 8, 8.0f, 8.0f);
    context->fillRect2D(0xFFFFFFFF, 400, 200, 40, 40);
    const lang::Ptr<gr::Image> cyan = picture(8, 8, Rgba{0, 255, 255, 255});
    // The factor belongs to the render state and affects later drawing too, so it is put back to 1
    // after the one picture that should be faded.
    context->getRenderState2D().alphaFactor = 0.5f;
    cyan->draw(context.ptr(), 405.0f, 205.0f, 0, 0, 8, 8, 16.0f, 16.0f);
    context->getRenderState2D().alphaFactor = 1.0f;
    context->present();

    EXPECT_EQ(screen(30, 30), (Rgba{255, 0, 0, 255}));
    // Half blue over red, blended by the source's alpha.
    const Rgba mixed = screen(80, 30);
    EXPECT_NEAR(mixed[0], 127, 1);
    EXPECT_EQ(mixed[1], 0);
    EXPECT_NEAR(mixed[2], 128, 1);
    EXPECT_EQ(screen(300, 100), (Rgba{0, 255, 0, 255}));
    // This point lies 37 below the centre, inside the radius of 40. The next one is 36 away in
    // both directions, about 51 in all: inside the disc's bounding square but outside the disc, so
    // a filled square would fail.
    EXPECT_EQ(screen(300, 137), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(screen(336, 136), (Rgba{0, 0, 0, 255}));
    // The line runs along y = 200, the border between two pixel rows, and rasterization may put it
    // in either one.
    const bool lineShows =
        screen(100, 199) == Rgba{255, 255, 255, 255} || screen(100, 200) == Rgba{255, 255, 255, 255};
    EXPECT_TRUE(lineShows);
    EXPECT_EQ(screen(100, 190), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(screen(404, 14), (Rgba{255, 255, 0, 255}));
    // At half its alpha factor the picture weighs half over the white fill.
    const Rgba faded = screen(412, 212);
    EXPECT_NEAR(faded[0], 128, 1);
    EXPECT_EQ(faded[1], 255);
    EXPECT_EQ(faded[2], 255);
    // The faded picture covers x and y from 405 to 421, so this point of the fill must be
    // untouched white.
    EXPECT_EQ(screen(402, 202), (Rgba{255, 255, 255, 255}));
}

TEST_F(EGL_ContextFrameTest, CaptureReadsTheSurfaceTopRowFirstAndOpaque)
{
    // Has to be on before the capture: the shadow copy is how the test gets at the raw bytes, as
    // GL ES 1 cannot read a texture back directly.
    context->enableTextureShadowing(true);
    // Clears to alpha 0, so the check below that every alpha byte is 255 shows that the capture
    // itself makes the picture opaque.
    context->clear(0x00000000, true, false, false);
    context->fillRect2D(0xFFFF0000, 0, 0, 480, 1);
    context->fillRect2D(0xFF0000FF, 0, 319, 480, 1);
    // The cast selects the overload that takes an image; passing null there makes capture create a
    // new one.
    const lang::Ptr<gr::Image> shot = context->capture(static_cast<gr::Image*>(nullptr));
    EXPECT_EQ(shot->width(), 480);
    EXPECT_EQ(shot->height(), 320);
    EXPECT_EQ(shot->format().type(), gr::SurfaceFormat::SURFACE_A8B8G8R8);
    const gr::EGL_Texture& texture = static_cast<const gr::EGL_Texture&>(*shot->getTexture());
    ASSERT_EQ(texture.shadowCopies().size(), 1);
    const lang::Array<unsigned char>& bytes = texture.shadowCopies()[0]->bytes;
    ASSERT_EQ(bytes.size(), 480 * 320 * 4);
    EXPECT_EQ(bytes[0], 255);
    EXPECT_EQ(bytes[2], 0);
    // Byte 319 x 480 x 4 + 2 is the blue of the first pixel in the last row. Blue there and red at
    // byte 0 show that the rows, which GL reads from the bottom up, were turned over.
    EXPECT_EQ(bytes[319 * 480 * 4 + 2], 255);
    for (int i = 3; i < bytes.size(); i += 4)
    {
        // ASSERT stops at the first wrong byte, where EXPECT could report up to 153600 failures.
        ASSERT_EQ(bytes[i], 255) << i;
    }
    EXPECT_EQ(texel(texture, 7, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(texel(texture, 7, 319), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(texel(texture, 7, 100), (Rgba{0, 0, 0, 255}));

    // Into a given image, and at the surface's size whatever the orientation.
    context->setOrientation(gr::Context::ORIENTATION_90);
    // Capturing into an existing image returns that same image and adds a second shadow copy to
    // its texture.
    EXPECT_EQ(context->capture(shot.ptr()), shot.ptr());
    EXPECT_EQ(texture.shadowCopies().size(), 2);
    const lang::Ptr<gr::Image> turned = context->capture(static_cast<gr::Image*>(nullptr));
    EXPECT_EQ(turned->width(), 480);
    EXPECT_EQ(turned->height(), 320);
}

// Images and textures read from the game's files: the read-only assets come through the real host.
class EGL_ContextFilesTest : public test::EglContextFixture
{
protected:
    void SetUp() override
    {
        EglContextFixture::SetUp();
        renderer = std::make_unique<test::Renderer>(assets.path(), data.path());
        // Asset reads go through these globals, so they must point at the host before a test loads
        // anything.
        s_env = renderer->env();
        s_activityObject = renderer->object();
        io::AppDataInputStream::setRootPath(data.path().c_str());
    }

    void TearDown() override
    {
        // The root path and the two globals outlive the test and would still refer to its
        // directories and host. They are cleared before the renderer that supplied them is
        // released.
        io::AppDataInputStream::setRootPath("");
        s_env = nullptr;
        s_activityObject = nullptr;
        EXPECT_TRUE(test::Jvm::checkNoException());
        renderer.reset();
    }

    // A 3 x 2 picture: red, green, blue over white, black, grey.
    static std::string bitmap()
    {
        test::BmpFile file;
        // BMP stores the bottom row first, each pixel as blue, green, red, and pads rows to a
        // multiple of 4 bytes: 3 x 3 = 9 bytes become 12. The first literal is therefore the lower
        // row, and FF 00 00 in the second is blue. The data holds zero bytes, at which a string
        // built from a plain literal would end.
        file.width = 3;
        file.height = 2;
        file.pixels = test::raw("\xFF\xFF\xFF\x00\x00\x00\x80\x80\x80\0\0\0"
                                "\x00\x00\xFF\x00\xFF\x00\xFF\x00\x00\0\0\0");
        return file.bytes();
    }

    test::TempDir assets;
    test::TempDir data;
    std::unique_ptr<test::Renderer> renderer;
};

TEST_F(EGL_ContextFilesTest, ImagesComeFromAssetsAndTheDataDirectory)
{
    assets.write("Data/Common/picture.bmp", bitmap());
    const lang::Ptr<gr::Image> asset = context->createImage(lang::String("Data/Common/picture.bmp"));
    EXPECT_EQ(asset->width(), 3);
    EXPECT_EQ(asset->height(), 2);
    EXPECT_EQ(asset->format().type(), gr::SurfaceFormat::SURFACE_B8G8R8);
    EXPECT_STREQ(asset->getTexture()->getName().c_str(), "Data/Common/picture.bmp");
    // Red at (0, 0) and grey at (2, 1) check two things at once: the bottom-up rows of the file
    // have been turned over, and blue and red have been exchanged.
    EXPECT_EQ(texel(*asset->getTexture(), 0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(texel(*asset->getTexture(), 2, 1), (Rgba{128, 128, 128, 255}));

    data.write("thumb.bmp", bitmap());
    const lang::Ptr<gr::Image> saved = context->createImageFromAppData("thumb.bmp");
    EXPECT_EQ(texel(*saved->getTexture(), 1, 0), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(context->statistics().imagesCreated, 2u);

    EXPECT_EQ(test::errorOf<io::IOException>([&] { context->createImage(lang::String("Data/none.png")); }),
              "Failed to open Data/none.png");
    // Only the fact that an IOException is thrown is checked here; its text is left open, unlike
    // the asset message above.
    EXPECT_NE(test::errorOf<io::IOException>([&] { context->createImageFromAppData("none.png"); }),
              "no error");
}

TEST_F(EGL_ContextFilesTest, TexturesComeFromAssets)
{
    assets.write("Data/Common/picture.bmp", bitmap());
    const lang::Ptr<gr::Texture> texture = context->createTexture(lang::String("Data/Common/picture.bmp"));
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->format().type(), gr::SurfaceFormat::SURFACE_B8G8R8);
    EXPECT_STREQ(texture->getName().c_str(), "Data/Common/picture.bmp");
    EXPECT_EQ(context->statistics().texturesCreated, 1u);
    // 3 x 2 pixels at 3 bytes each make 18, so the padding bytes of the file's rows are not
    // counted.
    EXPECT_EQ(context->statistics().textureBytes, 18u);
    EXPECT_EQ(texel(*texture, 2, 0), (Rgba{0, 0, 255, 255}));
}

} // namespace
