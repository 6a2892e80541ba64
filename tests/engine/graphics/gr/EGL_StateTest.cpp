/*
 * Checks the cache that stands between the engine and GL. The static setters of EGL_State compare
 * a value with sm_current and call GL when it differs, recording the new value. Each test starts
 * from a fresh GL context with the cache set to its defaults, then compares the logged calls, and
 * in places GL's own answers, with what should have been sent. Cache and context have to start out
 * equal, or a needed call would be skipped.
 */
#include "gr/EGL_State.h"

#include "support/GlesContext.h"
#include "support/RecordingGL.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using test::RecordingGL;

using Calls = std::vector<std::string>;

// The cache over a fresh GL context, as a freshly loaded library has it.
class EGL_StateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(surface.ok()) << surface.error();
        // Both records are static and outlive a test. Without this, the values left by the test
        // before would be taken for the state of the new context.
        EGL_State::sm_defaults = EGL_State();
        EGL_State::sm_current = EGL_State::sm_defaults;
    }

    test::GlesContext surface;
    RecordingGL gl;
};

TEST_F(EGL_StateTest, DefaultsRecordTheFreshContextWithDitheringOff)
{
    const EGL_State state;
    EXPECT_EQ(state.capabilities.get(GL_MULTISAMPLE), true);
    for (const GLenum off : {GL_DITHER, GL_BLEND, GL_DEPTH_TEST, GL_SCISSOR_TEST, GL_TEXTURE_2D + 7})
    {
        // Asked apart from the value, because a key that is not in the table reads as off too.
        EXPECT_TRUE(state.capabilities.containsKey(off)) << off;
        EXPECT_FALSE(state.capabilities.get(off)) << off;
    }
    EXPECT_EQ(state.viewport, gr::Rect(-10000, -10000, 10000, 10000));
    EXPECT_EQ(state.frontFace, static_cast<GLenum>(GL_CCW));
    EXPECT_TRUE(state.depthMask);
    // 0 names no GL depth function, so the first real one set differs from it.
    EXPECT_EQ(state.depthFunction, 0u);
}

TEST_F(EGL_StateTest, AssigningTheDefaultsCopiesTheWholeRecordAndSendsNothing)
{
    EGL_State::enable(GL_BLEND);
    EGL_State::setViewport(0, 0, 64, 64);
    gl.clear();
    // Changes the record alone: GL still has blending on. The assignment therefore fits when GL
    // itself is back at the defaults, as with a new context.
    EGL_State::sm_current = EGL_State::sm_defaults;
    EXPECT_TRUE(gl.calls().empty());
    EXPECT_FALSE(EGL_State::sm_current.capabilities.get(GL_BLEND));
    EXPECT_EQ(EGL_State::sm_current.viewport, EGL_State::sm_defaults.viewport);

    // The tables are separate: a change on either side leaves the other.
    EGL_State::enable(GL_FOG);
    EXPECT_FALSE(EGL_State::sm_defaults.capabilities.get(GL_FOG));
    EGL_State::sm_defaults.capabilities.put(GL_LIGHTING, true);
    EXPECT_FALSE(EGL_State::sm_current.capabilities.get(GL_LIGHTING));
    EGL_State::sm_defaults = EGL_State();
}

TEST_F(EGL_StateTest, CapabilityIsSentOnlyWhenItChanges)
{
    EGL_State::enable(GL_BLEND);
    EGL_State::enable(GL_BLEND);
    EGL_State::disable(GL_BLEND);
    EGL_State::disable(GL_BLEND);
    // An unknown key reads off, and is then recorded.
    EGL_State::disable(GL_POLYGON_OFFSET_FILL);
    EXPECT_EQ(gl.calls(),
              (Calls{RecordingGL::call("glEnable", GL_BLEND), RecordingGL::call("glDisable", GL_BLEND)}));
}

TEST_F(EGL_StateTest, TextureUnitKeyTurnsTexturingOnForThatUnit)
{
    // The sum is a key of the cache and no GL capability. It is split into the unit to make
    // active, 3, and a plain GL_TEXTURE_2D; GL would reject the key itself.
    EGL_State::enable(GL_TEXTURE_2D + 3);
    EGL_State::enable(GL_TEXTURE_2D + 3);
    EXPECT_EQ(gl.calls(), (Calls{RecordingGL::call("glActiveTexture", GL_TEXTURE3),
                                 RecordingGL::call("glEnable", GL_TEXTURE_2D)}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    glActiveTexture(GL_TEXTURE0);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    // The direct calls above bypass the cache, which still has unit 3 as active, so GL is put back
    // to match.
    glActiveTexture(GL_TEXTURE3);

    // Unit 0 is GL_TEXTURE_2D itself; turning it off again sends nothing.
    gl.clear();
    EGL_State::enable(GL_TEXTURE_2D);
    EGL_State::disable(GL_TEXTURE_2D + 5);
    EXPECT_EQ(gl.calls(), (Calls{RecordingGL::call("glActiveTexture", GL_TEXTURE0),
                                 RecordingGL::call("glEnable", GL_TEXTURE_2D)}));
}

TEST_F(EGL_StateTest, BindingATextureMakesItsUnitActiveOnlyWhenItChanges)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    EGL_State::bindTexture(2, name);
    EGL_State::bindTexture(2, name);
    // Unit 0 already has texture 0, so unit 2 stays active and the query below reads its binding.
    EGL_State::bindTexture(0, 0);
    EXPECT_EQ(gl.calls(), (Calls{RecordingGL::call("glActiveTexture", GL_TEXTURE2),
                                 RecordingGL::call("glBindTexture", GL_TEXTURE_2D, name)}));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), name);
    glDeleteTextures(1, &name);
}

TEST_F(EGL_StateTest, MatrixLoadsCompareBitsAndSwitchModeOnlyWhenNeeded)
{
    math::float4x4 moved(1.0f);
    moved.setTranslation(math::float3(5.0f, 6.0f, 7.0f));
    EGL_State::setMatrixMode(GL_MODELVIEW);
    EGL_State::loadMatrixf(EGL_State::IDENTITY);
    EXPECT_TRUE(gl.calls().empty());
    EGL_State::loadMatrixf(moved);
    EGL_State::loadMatrixf(moved);
    EGL_State::setMatrixMode(GL_PROJECTION);
    // The same matrix is sent once more because the projection has a slot of its own; the repeated
    // model view load was skipped.
    EGL_State::loadMatrixf(moved);
    EXPECT_EQ(gl.count("glLoadMatrixf"), 2);
    EXPECT_EQ(gl.calls("glMatrixMode"), Calls{RecordingGL::call("glMatrixMode", GL_PROJECTION)});
    // Negative zero differs from zero in its bits.
    math::float4x4 negativeZero(1.0f);
    // Comparing as floats would find the matrices equal and skip the load.
    negativeZero.m[0][1] = -0.0f;
    EGL_State::loadMatrixf(negativeZero);
    EXPECT_EQ(gl.count("glLoadMatrixf"), 3);

    GLfloat loaded[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, loaded);
    EXPECT_EQ(loaded[12], 5.0f);
    EXPECT_EQ(loaded[14], 7.0f);
}

TEST_F(EGL_StateTest, TextureMatrixSlotIsTheActiveUnits)
{
    math::float4x4 scaled(2.0f);
    EGL_State::setActiveTexture(GL_TEXTURE1);
    EGL_State::setMatrixMode(GL_TEXTURE);
    EGL_State::loadMatrixf(scaled);
    EGL_State::setActiveTexture(GL_TEXTURE0);
    EGL_State::loadMatrixf(scaled);
    EGL_State::setActiveTexture(GL_TEXTURE1);
    EGL_State::loadMatrixf(scaled);
    // Unit 1 and unit 0 each get one load, and the third is skipped as unit 1 still has the
    // matrix. With one slot for both units, the load for unit 0 would be lost.
    EXPECT_EQ(gl.count("glLoadMatrixf"), 2);
    EXPECT_EQ(EGL_State::sm_current.matrices[3].m[0][0], 2.0f);
}

TEST_F(EGL_StateTest, ScissorComparesTheBoxBeforeRaisingItsSize)
{
    EGL_State::setScissor(4, 4, -2, 8);
    EGL_State::setScissor(4, 4, -2, 8);
    // The cache holds the width as given, -2, so 0 counts as a change although GL receives the
    // same box again. GL gets 0 for -2, as it rejects negative sizes.
    EGL_State::setScissor(4, 4, 0, 8);
    EXPECT_EQ(gl.calls(), Calls(2, RecordingGL::call("glScissor", 4, 4, 0, 8)));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(EGL_StateTest, BuffersAreBoundOnChangeAndForgottenWhenDeleted)
{
    GLuint names[2] = {};
    glGenBuffers(2, names);
    EGL_State::bindBuffer(GL_ARRAY_BUFFER, names[0]);
    EGL_State::bindBuffer(GL_ARRAY_BUFFER, names[0]);
    EGL_State::bindBuffer(GL_ELEMENT_ARRAY_BUFFER, names[1]);
    // No other target is cached.
    EGL_State::bindBuffer(GL_TEXTURE_2D, names[1]);
    EXPECT_EQ(gl.count("glBindBuffer"), 2);
    glDeleteBuffers(2, names);
    // GL may hand out a deleted name again, and a cache still holding it would skip the bind of
    // the new buffer. Just the name given is forgotten, so the element buffer's slot stays.
    EGL_State::forgetBuffer(names[0]);
    EXPECT_EQ(EGL_State::sm_current.arrayBuffer, 0u);
    EXPECT_EQ(EGL_State::sm_current.elementArrayBuffer, names[1]);
}

TEST_F(EGL_StateTest, ClearColourAndDepthMaskAreSentOnChange)
{
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    EGL_State::setClearColor(grey);
    EGL_State::setClearColor(grey);
    // Sends nothing, as the mask is on by default.
    EGL_State::setDepthMask(true);
    EGL_State::setDepthMask(false);
    EXPECT_EQ(gl.calls(), (Calls{RecordingGL::call("glClearColor", 0.5f, 0.5f, 0.5f, 1.0f),
                                 RecordingGL::call("glDepthMask", GL_FALSE)}));
}

} // namespace
