/*
 * Checks what the built-in shader templates send to GL when a pass begins. A test asks the context
 * for a shader by name, sets its parameters and calls beginPass(0), which turns them into colour,
 * blend, matrix, light and texture state. Much of that goes through the EGL_State cache, so what a
 * pass sends depends on the passes before it, and tests clear the log between passes. Parameters
 * belong to one shader object, while the blend is common to those of the same name.
 */
#include "gr/EGL_Shader_Default.h"

#include "EglContextFixture.h"
#include "MathPrinters.h"
#include "gr/Texture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using gr::EGL_Shader_Default;
using gr::Shader;
using test::RecordingGL;

using Calls = std::vector<std::string>;

// Both the test of the names and the test for GL errors walk this list, so a template left out of
// it is missed by them.
const char* const TEMPLATE_NAMES[] = {"unlit-plain",  "unlit-tex",         "unlit-tex-alpha",
                                      "diff-plain",   "diff-tex",          "diff-tex-alpha",
                                      "sprite",       "sprite-alpha",      "sprite-straightalpha",
                                      "sprite-plain", "sprite-alphaplain", "sprite-alpha-reversed",
                                      "lines-debug"};

class EGL_Shader_DefaultTest : public test::EglContextFixture
{
protected:
    void SetUp() override
    {
        EglContextFixture::SetUp();
        // The maps are single pixels without data, as the tests ask whether a map is set and not
        // what it shows.
        baseMap = context->createTexture(1, 1, 0, gr::SurfaceFormat::SURFACE_A8R8G8B8, nullptr, 0);
        secondMap = context->createTexture(1, 1, 0, gr::SurfaceFormat::SURFACE_A8R8G8B8, nullptr, 0);
        // Removes the calls made while creating the textures, so that tests which compare the
        // whole log see their own calls alone.
        gl.clear();
    }

    // The cast is unchecked: it relies on the context making an EGL_Shader_Default for the name
    // given.
    lang::Ptr<EGL_Shader_Default> shader(const char* name)
    {
        return static_cast<EGL_Shader_Default*>(context->createShader(name, 0));
    }

    // One pass as the drawing code makes it.
    static void pass(Shader& shader)
    {
        const int passes = shader.begin();
        for (int i = 0; i < passes; ++i)
        {
            shader.beginPass(i);
            shader.endPass();
        }
        shader.end();
    }

    lang::Ptr<gr::Texture> baseMap;
    lang::Ptr<gr::Texture> secondMap;
};

TEST_F(EGL_Shader_DefaultTest, TemplatesAreRegisteredInOrderWithTheirSwitches)
{
    for (const char* name : TEMPLATE_NAMES)
    {
        EXPECT_STREQ(shader(name)->name().c_str(), name);
    }
    // Flags are compared as a whole, so a switch added to or taken from one of these templates
    // fails here.
    EXPECT_EQ(shader("sprite")->flags(), 0x1C000);
    EXPECT_EQ(shader("diff-tex-alpha")->flags(), 0xB000);
    EXPECT_EQ(shader("lines-debug")->flags(), 0x9000);
    EXPECT_EQ(shader("sprite")->sort(), Shader::SORT_NONE);
    EXPECT_EQ(shader("sprite")->priority(), 0);
}

struct RepeatCase
{
    const char* shader;
    bool secondMap;
    Calls repeated;
};

class RepeatedPass : public EGL_Shader_DefaultTest, public testing::WithParamInterface<RepeatCase>
{
};

TEST_P(RepeatedPass, SendsOnlyTheUncachedCallsAgain)
{
    const RepeatCase& c = GetParam();
    const lang::Ptr<EGL_Shader_Default> s = shader(c.shader);
    s->setTexture("BASEMAP", baseMap.ptr());
    if (c.secondMap)
    {
        s->setTexture("BASEMAP1", secondMap.ptr());
    }
    // The first pass brings the cache up to date. The second has the same parameters, so whatever
    // it still sends goes to GL without a comparison.
    s->beginPass(0);
    gl.clear();
    s->beginPass(0);
    std::vector<std::string> names;
    for (const std::string& call : gl.calls())
    {
        // Keeps the function's name and drops the arguments, which the cases do not list.
        names.push_back(call.substr(0, call.find('(')));
    }
    EXPECT_EQ(names, c.repeated);
}

// The colour is sent in each pass. A second map adds four texture environment calls, and the lit
// template four light calls and one material call. The base map is set for "diff-plain" too and
// adds nothing.
INSTANTIATE_TEST_SUITE_P(
    EGL_Shader_Default, RepeatedPass,
    testing::Values(
        RepeatCase{"sprite-alpha", false, {"glColor4f"}},
        RepeatCase{"sprite", true, {"glColor4f", "glTexEnvi", "glTexEnvi", "glTexEnvi", "glTexEnvi"}},
        RepeatCase{"diff-plain",
                   false,
                   {"glColor4f", "glLightfv", "glLightfv", "glLightfv", "glLightfv", "glMaterialfv"}}));

TEST_F(EGL_Shader_DefaultTest, PlainSpriteFromTheInitialCacheSendsNoDitherOrBlendCall)
{
    shader("sprite-plain")->beginPass(0);
    EXPECT_EQ(gl.count("glBlendFunc"), 0);
    for (const std::string& call : gl.calls())
    {
        EXPECT_NE(call, RecordingGL::call("glDisable", GL_DITHER));
        EXPECT_NE(call, RecordingGL::call("glEnable", GL_BLEND));
        EXPECT_NE(call, RecordingGL::call("glDisable", GL_BLEND));
    }
    // Sent because depth testing was on before the pass; dithering and blending were already off
    // in the cache, so they stay silent.
    EXPECT_EQ(gl.calls("glDisable"), Calls{RecordingGL::call("glDisable", GL_DEPTH_TEST)});
    EXPECT_EQ(gl.calls("glDepthMask"), Calls{RecordingGL::call("glDepthMask", GL_FALSE)});
}

struct ColourCase
{
    const char* shader;
    // 0 keeps the template's blend.
    GLenum blendSource;
    GLenum blendDestination;
    std::vector<float> colour;
};

class PassColour : public EGL_Shader_DefaultTest, public testing::WithParamInterface<ColourCase>
{
};

TEST_P(PassColour, FollowsAlphaFactorAndPremultiplication)
{
    const ColourCase& c = GetParam();
    const lang::Ptr<EGL_Shader_Default> s = shader(c.shader);
    if (c.blendSource != 0)
    {
        // Premultiplication follows from the blend: GL_ONE with GL_ONE_MINUS_SRC_ALPHA makes the
        // factor apply to all four components instead of alpha alone.
        s->setBlend(c.blendSource, c.blendDestination);
    }
    s->setVector("DIFFUSEC", math::float4(0.8f, 0.6f, 0.4f, 1.0f));
    s->setFloat("ALPHA_FACTOR", 0.5f);
    s->beginPass(0);
    // Halving a float is exact here, so 0.8 * 0.5 gives the same value as the literal 0.4 and the
    // logged calls can be compared for equality.
    EXPECT_EQ(gl.calls("glColor4f"),
              Calls{RecordingGL::call("glColor4f", c.colour[0], c.colour[1], c.colour[2], c.colour[3])});
}

// The sprite templates start from white and ignore DIFFUSEC, whereas "unlit-plain" starts from it.
// With a factor of 0.5, "sprite-alpha" is premultiplied and gives 0.5 four times; the other two
// sprites change their alpha only.
INSTANTIATE_TEST_SUITE_P(
    EGL_Shader_Default, PassColour,
    testing::Values(ColourCase{"sprite-alpha", 0, 0, {0.5f, 0.5f, 0.5f, 0.5f}},
                    ColourCase{"sprite-straightalpha", 0, 0, {1.0f, 1.0f, 1.0f, 0.5f}},
                    ColourCase{"sprite", 0, 0, {1.0f, 1.0f, 1.0f, 0.5f}},
                    // Material colour: the diffuse colour with the factor on its alpha, and on all four
                    // when premultiplied.
                    ColourCase{"unlit-plain", 0, 0, {0.8f, 0.6f, 0.4f, 0.5f}},
                    ColourCase{"unlit-plain", GL_ONE, GL_ONE_MINUS_SRC_ALPHA, {0.4f, 0.3f, 0.2f, 0.5f}}));

TEST_F(EGL_Shader_DefaultTest, BlendIsSharedByEveryCloneWhileParametersAreTheirOwn)
{
    const lang::Ptr<EGL_Shader_Default> a = shader("sprite-straightalpha");
    const lang::Ptr<EGL_Shader_Default> b = shader("sprite-straightalpha");
    b->setFloat("ALPHA_FACTOR", 0.5f);
    b->beginPass(0);
    EXPECT_EQ(gl.calls("glBlendFunc"),
              Calls{RecordingGL::call("glBlendFunc", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)});

    // Set on one shader, yet the other's next pass sends the new blend and a premultiplied colour.
    // Its own factor of 0.5 stays.
    a->setBlend(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.clear();
    b->beginPass(0);
    EXPECT_EQ(gl.calls(), (Calls{RecordingGL::call("glColor4f", 0.5f, 0.5f, 0.5f, 0.5f),
                                 RecordingGL::call("glBlendFunc", GL_ONE, GL_ONE_MINUS_SRC_ALPHA)}));
    gl.clear();
    // This shader never had a factor set, so its colour is white. The blend is in the cache by now
    // and is not sent again.
    a->beginPass(0);
    EXPECT_EQ(gl.calls(), Calls{RecordingGL::call("glColor4f", 1.0f, 1.0f, 1.0f, 1.0f)});
    gl.clear();
    // A shader created after the change starts with the new blend; the old one would bring another
    // glBlendFunc call.
    shader("sprite-straightalpha")->beginPass(0);
    EXPECT_EQ(gl.calls(), Calls{RecordingGL::call("glColor4f", 1.0f, 1.0f, 1.0f, 1.0f)});
}

TEST_F(EGL_Shader_DefaultTest, CameraPositionIsTakenOnlyByASortingShader)
{
    const math::float4 before = context->cameraPosition();
    const lang::Ptr<EGL_Shader_Default> s = shader("sprite");
    s->setVector(Shader::PARAM_CAMERAP, math::float4(1.0f, 2.0f, 3.0f, 1.0f));
    EXPECT_EQ(context->cameraPosition(), before);
    // The sort has to be set before the camera position: the same vector given earlier was not
    // passed on to the context.
    s->setSort(Shader::SORT_BACKTOFRONT);
    s->setVector(Shader::PARAM_CAMERAP, math::float4(1.0f, 2.0f, 3.0f, 1.0f));
    EXPECT_EQ(context->cameraPosition(), math::float4(1.0f, 2.0f, 3.0f, 1.0f));
}

TEST_F(EGL_Shader_DefaultTest, MatricesGoToTheContext)
{
    math::float4x4 world(1.0f);
    world.setTranslation(math::float3(1.0f, 0.0f, 0.0f));
    math::float4x4 projection(0.5f);
    const lang::Ptr<EGL_Shader_Default> s = shader("sprite");
    s->setMatrix(Shader::PARAM_WORLDTM, world);
    s->setMatrix(Shader::PARAM_PROJTM, projection);
    // A value that is not the product of the other two, to show that neither the world nor the
    // projection matrix is taken from it.
    s->setMatrix(Shader::PARAM_TOTALTM, math::float4x4(3.0f));
    EXPECT_EQ(context->worldMatrix().m[0][3], 1.0f);
    EXPECT_EQ(context->projectionTransform().m[0][0], 0.5f);
    s->beginPass(0);
    GLfloat modelView[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    // GL stores matrices by column, so element 12 is the x translation, m[0][3] of the world
    // matrix. No view was set, so it arrives unchanged.
    EXPECT_EQ(modelView[12], 1.0f);
}

TEST_F(EGL_Shader_DefaultTest, LightIsPlacedInViewSpaceWithGlDefaultsUntilSet)
{
    math::float4x4 view(1.0f);
    view.setTranslation(math::float3(10.0f, 0.0f, 0.0f));
    const lang::Ptr<EGL_Shader_Default> s = shader("diff-plain");
    s->setMatrix(Shader::PARAM_VIEWTM, view);
    s->beginPass(0);
    GLfloat diffuse[4];
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    EXPECT_EQ(math::float4(diffuse[0], diffuse[1], diffuse[2], diffuse[3]),
              math::float4(1.0f, 1.0f, 1.0f, 1.0f));
    GLfloat ambient[4];
    glGetLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    EXPECT_EQ(math::float4(ambient[0], ambient[1], ambient[2], ambient[3]),
              math::float4(0.0f, 0.0f, 0.0f, 1.0f));

    // GL hands the position back in view space: the view moves x by 10, so 1 becomes 11 while y
    // and z stay.
    s->setVector(Shader::PARAM_LIGHTP3, math::float4(1.0f, 2.0f, 3.0f, 1.0f));
    s->setVector(Shader::PARAM_LIGHTC0, math::float4(0.25f, 0.5f, 0.75f, 1.0f));
    s->beginPass(0);
    GLfloat position[4];
    glGetLightfv(GL_LIGHT0, GL_POSITION, position);
    EXPECT_EQ(math::float4(position[0], position[1], position[2], position[3]),
              math::float4(11.0f, 2.0f, 3.0f, 1.0f));
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    EXPECT_EQ(diffuse[2], 0.75f);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
}

TEST_F(EGL_Shader_DefaultTest, EveryTemplatePassLeavesUnitOneActiveWithoutGlErrors)
{
    for (const bool maps : {false, true})
    {
        for (const char* name : TEMPLATE_NAMES)
        {
            const lang::Ptr<EGL_Shader_Default> s = shader(name);
            if (maps)
            {
                s->setTexture("BASEMAP", baseMap.ptr());
                s->setTexture("BASEMAP1", secondMap.ptr());
            }
            pass(*s);
            // The cache and GL are asked separately, since a unit switched behind the cache's back
            // would make later calls go to the wrong unit.
            EXPECT_EQ(EGL_State::sm_current.activeTexture, static_cast<GLenum>(GL_TEXTURE1)) << name;
            GLint active = 0;
            glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
            EXPECT_EQ(active, GL_TEXTURE1) << name;
            // Reading the error also clears it, so a failure is reported under the template that
            // caused it.
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << name << (maps ? " with maps" : "");
        }
    }
}

TEST_F(EGL_Shader_DefaultTest, TexturingNeedsBothTheMapAndTheSwitch)
{
    const lang::Ptr<EGL_Shader_Default> plain = shader("sprite-plain");
    plain->setTexture("BASEMAP", baseMap.ptr());
    plain->beginPass(0);
    EXPECT_FALSE(EGL_State::sm_current.capabilities.get(GL_TEXTURE_2D));
    const lang::Ptr<EGL_Shader_Default> textured = shader("sprite");
    // Setting no parameter to no texture has to be harmless to the maps set after it.
    textured->setTexture(Shader::PARAM_NONE, nullptr);
    textured->setTexture("BASEMAP", baseMap.ptr());
    textured->beginPass(0);
    EXPECT_TRUE(EGL_State::sm_current.capabilities.get(GL_TEXTURE_2D));
    EXPECT_FALSE(EGL_State::sm_current.capabilities.get(GL_TEXTURE_2D + 1));
    textured->setTexture("BASEMAP1", secondMap.ptr());
    textured->beginPass(0);
    EXPECT_TRUE(EGL_State::sm_current.capabilities.get(GL_TEXTURE_2D + 1));
    GLint mode = 0;
    // This query answers for the active unit, which has to be the second map's for GL_COMBINE to
    // be found.
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    EXPECT_EQ(mode, GL_COMBINE);
}

} // namespace
