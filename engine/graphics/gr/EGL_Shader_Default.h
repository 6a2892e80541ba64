#pragma once

#include "gr/EGL_Shader.h"
#include "gr/GLFunctions.h"
#include "lang/Ptr.h"

namespace gr
{

class EGL_Context;

// The one fixed-function shader class: a template is a set of switches (material colour, lighting,
// texturing, depth, culling) with a blend function, and beginPass turns them and the parameters into GL
// state through the GL state cache. Clones share their template's switches, blend and sort; parameters
// set on a clone are its own.
class EGL_Shader_Default : public EGL_Shader
{
public:
    enum Flags : int
    {
        // GL_COLOR_MATERIAL on, the colour taken from the diffuse colour.
        FLAG_MATERIAL_COLOR = 0x1000,
        FLAG_LIGHTING = 0x2000,
        // The base map on unit 0 and the second map on unit 1.
        FLAG_TEXTURE = 0x4000,
        // Depth test and depth writes off.
        FLAG_NO_DEPTH = 0x8000,
        FLAG_NO_CULLING = 0x10000
    };

    EGL_Shader_Default(EGL_Context* context, const lang::String& name, int flags);
    ~EGL_Shader_Default() override;

    // Changes the blend of the template and of all its clones.
    void setBlend(int source, int destination);

    Shader* clone() const override;
    // "BASEMAP" and "BASEMAP1".
    void setTexture(const char* name, BaseTexture* texture) override;
    using EGL_Shader::setTexture;
    // WORLDTM and VIEWTM go to the context's matrices, PROJTM to its projection.
    void setMatrix(ParamType param, const math::float4x4& value) override;
    using EGL_Shader::setMatrix;
    // Any LIGHTPn sets the light position, any LIGHTCn the light colour; CAMERAP is the context's camera
    // position, taken only by a shader that sorts.
    void setVector(ParamType param, const math::float4& value) override;
    // "AMBIENTC", "DIFFUSEC", "SPECULARC" and "SCALEBIAS" (scale, x, y, z of the model-view bias).
    void setVector(const char* name, const math::float4& value) override;
    // "LINE_WIDTH" and "ALPHA_FACTOR".
    void setFloat(const char* name, float value) override;
    using EGL_Shader::setFloat;
    // One pass, after the context's pending 2D batch is drawn.
    int begin() override;
    void beginPass(int pass) override;
    void endPass() override;
    void end() override;
    void setName(const lang::String& name) override;
    void setSort(SortType sort) override;
    int priority() const override;
    SortType sort() const override;
    const lang::String& name() const override;
    int flags() const override;

private:
    // What every clone of a template shares.
    struct Shared : public lang::Object
    {
        Shared(EGL_Context* context, int flags) : context(context), flags(flags) {}

        EGL_Context* context;
        int flags;
        int priority = 0;
        GLenum blendSource = GL_ONE;
        GLenum blendDestination = GL_ZERO;
        SortType sort = SORT_NONE;
    };

    EGL_Shader_Default(const EGL_Shader_Default& other);

    void applyTextureUnits() const;
    void applyLighting() const;

    lang::Ptr<Shared> m_shared;
    BaseTexture* m_baseMap;
    BaseTexture* m_secondMap;
    // GL's own defaults for light 0 and the material, with a white diffuse colour.
    math::float4 m_lightPosition;
    math::float4 m_lightColor;
    math::float4 m_ambientColor;
    math::float4 m_diffuseColor;
    math::float4 m_specularColor;
    math::float4 m_scaleBias;
    float m_lineWidth;
    float m_alphaFactor;
    lang::String m_name;
};

// Registers the thirteen templates with the context, in their fixed order.
void createShaders(EGL_Context* context);

} // namespace gr
