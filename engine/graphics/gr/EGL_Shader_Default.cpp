/*
 * Turns a set of switches, a blend pair and a few parameters into fixed-function GL state.
 * createShaders registers one template per table row with the context; a clone copies its source's
 * parameters but points to the same shared block. Most setters only store a value until beginPass,
 * while matrices and the camera position go straight to the context. A draw runs begin, beginPass,
 * the primitive's render, endPass and end, and a parameter stored after beginPass has no effect on
 * that pass.
 */
#include "gr/EGL_Shader_Default.h"

#include "gr/EGL_Context.h"
#include "gr/EGL_State.h"
#include "gr/EGL_Texture.h"

#include <cstring>

namespace gr
{

namespace
{

struct Template
{
    const char* name;
    // A sum of EGL_Shader_Default::Flags: 0x1C000 is no culling (0x10000), no depth (0x8000) and
    // texture (0x4000).
    int flags;
    GLenum blendSource;
    GLenum blendDestination;
};

// "sprite-alpha" takes its source colour as already multiplied by alpha, hence GL_ONE, while
// "sprite-straightalpha" leaves that multiplication to the blend.
const Template TEMPLATES[] = {
    {"unlit-plain", 0x1000, GL_ONE, GL_ZERO},
    {"unlit-tex", 0x4000, GL_ONE, GL_ZERO},
    {"unlit-tex-alpha", 0xC000, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
    {"diff-plain", 0x3000, GL_ONE, GL_ZERO},
    {"diff-tex", 0x6000, GL_ONE, GL_ZERO},
    // Material colour, lighting and no depth, but no texturing, unlike "diff-tex".
    {"diff-tex-alpha", 0xB000, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
    {"sprite", 0x1C000, GL_ONE, GL_ZERO},
    {"sprite-alpha", 0x1C000, GL_ONE, GL_ONE_MINUS_SRC_ALPHA},
    {"sprite-straightalpha", 0x1C000, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
    {"sprite-plain", 0x19000, GL_ONE, GL_ZERO},
    {"sprite-alphaplain", 0x19000, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
    {"sprite-alpha-reversed", 0x1C000, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA},
    {"lines-debug", 0x9000, GL_ONE, GL_ZERO},
};

// A null name matches nothing; strcmp must not be given one.
bool isNamed(const char* name, const char* expected)
{
    return name && std::strcmp(name, expected) == 0;
}

// Both ends are included, so the parameters between them must be consecutive enumerators.
bool isIn(Shader::ParamType param, Shader::ParamType first, Shader::ParamType last)
{
    return param >= first && param <= last;
}

// Every texture of the context is an EGL_Texture.
GLuint glTextureName(const BaseTexture* texture)
{
    return static_cast<const EGL_Texture*>(texture)->textureName();
}

} // namespace

EGL_Shader_Default::EGL_Shader_Default(EGL_Context* context, const lang::String& name, int flags)
    : m_shared(new Shared(context, flags)), m_baseMap(nullptr), m_secondMap(nullptr),
      m_lightPosition(0.0f, 0.0f, 1.0f, 0.0f), m_lightColor(1.0f, 1.0f, 1.0f, 1.0f),
      m_ambientColor(0.0f, 0.0f, 0.0f, 1.0f), m_diffuseColor(1.0f, 1.0f, 1.0f, 1.0f),
      m_specularColor(0.0f, 0.0f, 0.0f, 1.0f), m_scaleBias(1.0f, 0.0f, 0.0f, 0.0f), m_lineWidth(1.0f),
      m_alphaFactor(1.0f), m_name(name)
{
}

// Copies the pointer to the shared block, not its contents, so a later setBlend or setSort on
// either object shows in both. The parameters are copied by value and then go their own way.
EGL_Shader_Default::EGL_Shader_Default(const EGL_Shader_Default& other)
    : EGL_Shader(), m_shared(other.m_shared), m_baseMap(other.m_baseMap), m_secondMap(other.m_secondMap),
      m_lightPosition(other.m_lightPosition), m_lightColor(other.m_lightColor),
      m_ambientColor(other.m_ambientColor), m_diffuseColor(other.m_diffuseColor),
      m_specularColor(other.m_specularColor), m_scaleBias(other.m_scaleBias), m_lineWidth(other.m_lineWidth),
      m_alphaFactor(other.m_alphaFactor), m_name(other.m_name)
{
}

EGL_Shader_Default::~EGL_Shader_Default() = default;

void EGL_Shader_Default::setBlend(int source, int destination)
{
    m_shared->blendSource = static_cast<GLenum>(source);
    m_shared->blendDestination = static_cast<GLenum>(destination);
}

Shader* EGL_Shader_Default::clone() const
{
    return new EGL_Shader_Default(*this);
}

// ---- Parameters

void EGL_Shader_Default::setTexture(const char* name, BaseTexture* texture)
{
    if (isNamed(name, "BASEMAP"))
    {
        // Kept as a plain pointer without a reference, so the texture must outlive every pass that
        // uses it.
        m_baseMap = texture;
    }
    else if (isNamed(name, "BASEMAP1"))
    {
        m_secondMap = texture;
    }
}

void EGL_Shader_Default::setMatrix(ParamType param, const math::float4x4& value)
{
    switch (param)
    {
    case PARAM_WORLDTM:
        m_shared->context->setWorldMatrix(value);
        break;
    case PARAM_VIEWTM:
        m_shared->context->setViewMatrix(value);
        break;
    case PARAM_PROJTM:
        m_shared->context->setProjection(value);
        break;
    default:
        break;
    }
}

void EGL_Shader_Default::setVector(ParamType param, const math::float4& value)
{
    if (isIn(param, PARAM_LIGHTP0, PARAM_LIGHTP7))
    {
        // There is a single light, so the last value set wins: LIGHTP0 followed by LIGHTP3 leaves
        // the position of LIGHTP3.
        m_lightPosition = value;
    }
    else if (isIn(param, PARAM_LIGHTC0, PARAM_LIGHTC7))
    {
        m_lightColor = value;
    }
    else if (param == PARAM_CAMERAP && m_shared->sort != SORT_NONE)
    {
        m_shared->context->setCameraPosition(value);
    }
}

void EGL_Shader_Default::setVector(const char* name, const math::float4& value)
{
    if (isNamed(name, "AMBIENTC"))
    {
        m_ambientColor = value;
    }
    else if (isNamed(name, "DIFFUSEC"))
    {
        m_diffuseColor = value;
    }
    else if (isNamed(name, "SPECULARC"))
    {
        m_specularColor = value;
    }
    else if (isNamed(name, "SCALEBIAS"))
    {
        m_scaleBias = value;
    }
}

void EGL_Shader_Default::setFloat(const char* name, float value)
{
    if (isNamed(name, "LINE_WIDTH"))
    {
        m_lineWidth = value;
    }
    else if (isNamed(name, "ALPHA_FACTOR"))
    {
        m_alphaFactor = value;
    }
}

// ---- Passes

// Pending 2D drawing goes first, under the state it was queued with; inside the batcher's own flush
// this does nothing.
int EGL_Shader_Default::begin()
{
    m_shared->context->getBatcher().flush();
    return 1;
}

void EGL_Shader_Default::beginPass(int)
{
    const Shared& shared = *m_shared;
    const float alpha = m_alphaFactor;
    // With a source factor of GL_ONE the blend does not scale the colour by alpha, so the fade has
    // to be multiplied into RGB here. At alpha 0.5 and no material colour, "sprite-alpha" gets
    // (0.5, 0.5, 0.5, 0.5) and "sprite-straightalpha" gets (1, 1, 1, 0.5).
    const bool premultiplied = shared.blendDestination != GL_ZERO && shared.blendSource == GL_ONE;
    if (shared.flags & FLAG_MATERIAL_COLOR)
    {
        // Lit drawing takes its ambient and diffuse material from the current colour only while
        // this is on; without it glColor4f does not affect lit vertices.
        EGL_State::enable(GL_COLOR_MATERIAL);
        const float rgbFactor = premultiplied ? alpha : 1.0f;
        gl().glColor4f(m_diffuseColor.x * rgbFactor, m_diffuseColor.y * rgbFactor,
                       m_diffuseColor.z * rgbFactor, m_diffuseColor.w * alpha);
    }
    else
    {
        const float rgb = premultiplied ? alpha : 1.0f;
        gl().glColor4f(rgb, rgb, rgb, alpha);
        EGL_State::disable(GL_COLOR_MATERIAL);
    }
    applyTextureUnits();
    // Normals pass through the model-view matrix, so any scale in it would change the brightness
    // of lit surfaces without this.
    EGL_State::enable(GL_NORMALIZE);
    EGL_State::disable(GL_DITHER);
    EGL_State::setLineWidth(m_lineWidth);
    EGL_State::setCapability(GL_CULL_FACE, !(shared.flags & FLAG_NO_CULLING));
    // One times the source plus zero times the destination is plain overwriting, so blending can
    // be off.
    if (shared.blendSource == GL_ONE && shared.blendDestination == GL_ZERO)
    {
        EGL_State::disable(GL_BLEND);
    }
    else
    {
        EGL_State::enable(GL_BLEND);
        EGL_State::setBlendFunc(shared.blendSource, shared.blendDestination);
    }
    if (shared.flags & FLAG_NO_DEPTH)
    {
        EGL_State::disable(GL_DEPTH_TEST);
        // endPass does not turn the mask back on, and glClear honours it: the depth buffer can
        // only be cleared once depth writes are enabled again.
        EGL_State::setDepthMask(false);
    }
    else
    {
        EGL_State::enable(GL_DEPTH_TEST);
        EGL_State::setDepthFunc(GL_LESS);
        EGL_State::setDepthMask(true);
    }
    applyLighting();
    // Must follow applyLighting, which puts the view matrix alone in place for the light; the
    // geometry needs the world matrix and the scale bias as well.
    shared.context->applyModelViewMatrix(m_scaleBias);
}

// Unit 0 is only made active when something of it changes, so that a repeated pass sends nothing; unit
// 1 ends up active either way.
void EGL_Shader_Default::applyTextureUnits() const
{
    const bool texturing = (m_shared->flags & FLAG_TEXTURE) != 0;
    // A map that is set but not covered by FLAG_TEXTURE is treated as absent.
    if (m_baseMap && texturing)
    {
        EGL_State::enable(GL_TEXTURE_2D);
        EGL_State::bindTexture(0, glTextureName(m_baseMap));
    }
    else
    {
        EGL_State::bindTexture(0, 0);
        EGL_State::disable(GL_TEXTURE_2D);
    }
    // glTexEnvi acts on the active unit, so unit 1 is selected before its combine mode is set.
    EGL_State::setActiveTexture(GL_TEXTURE1);
    if (m_secondMap && texturing)
    {
        // GL_TEXTURE_2D + 1 denotes texturing on unit 1 in calls to EGL_State. It is not a GL
        // capability and must not be passed to gl() directly.
        EGL_State::enable(GL_TEXTURE_2D + 1);
        EGL_State::bindTexture(1, glTextureName(m_secondMap));
        // The colour passes through from unit 0; the second map's alpha combines by GL's default.
        gl().glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        gl().glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
        gl().glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_PREVIOUS);
        gl().glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    }
    else
    {
        EGL_State::bindTexture(1, 0);
        EGL_State::disable(GL_TEXTURE_2D + 1);
    }
}

void EGL_Shader_Default::applyLighting() const
{
    if (!(m_shared->flags & FLAG_LIGHTING))
    {
        // GL_LIGHT0 can stay enabled, since it has no effect while lighting is off.
        EGL_State::disable(GL_LIGHTING);
        return;
    }
    EGL_State::enable(GL_LIGHTING);
    EGL_State::enable(GL_LIGHT0);
    // The light position is given in view space.
    m_shared->context->applyViewMatrix();
    const float noSpecular[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // GL transforms the position by the model-view matrix current at this call, so the view matrix
    // has to be applied first. The default position has w = 0, which makes the light directional.
    gl().glLightfv(GL_LIGHT0, GL_POSITION, &m_lightPosition.x);
    gl().glLightfv(GL_LIGHT0, GL_AMBIENT, &m_ambientColor.x);
    gl().glLightfv(GL_LIGHT0, GL_DIFFUSE, &m_lightColor.x);
    gl().glLightfv(GL_LIGHT0, GL_SPECULAR, noSpecular);
    gl().glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, &m_specularColor.x);
}

// Nothing is restored here; beginPass sets both the on and the off case of its switches, so a pass
// does not depend on the one before.
void EGL_Shader_Default::endPass() {}

void EGL_Shader_Default::end() {}

// ---- Names and shared values

void EGL_Shader_Default::setName(const lang::String& name)
{
    m_name = name;
}

void EGL_Shader_Default::setSort(SortType sort)
{
    // Set this before giving the camera position: setVector drops PARAM_CAMERAP while the sort is
    // SORT_NONE.
    m_shared->sort = sort;
}

int EGL_Shader_Default::priority() const
{
    return m_shared->priority;
}

Shader::SortType EGL_Shader_Default::sort() const
{
    return m_shared->sort;
}

const lang::String& EGL_Shader_Default::name() const
{
    return m_name;
}

int EGL_Shader_Default::flags() const
{
    return m_shared->flags;
}

void createShaders(EGL_Context* context)
{
    for (const Template& entry : TEMPLATES)
    {
        const lang::Ptr<EGL_Shader_Default> shader(new EGL_Shader_Default(context, entry.name, entry.flags));
        // GL_ONE with GL_ZERO is already the default of the shared block, so only the other pairs
        // are set.
        if (entry.blendSource != GL_ONE || entry.blendDestination != GL_ZERO)
        {
            shader->setBlend(static_cast<int>(entry.blendSource), static_cast<int>(entry.blendDestination));
        }
        context->addShaderTemplate(shader.ptr());
    }
}

} // namespace gr
