#pragma once

#include "gr/Shader.h"

namespace gr
{

// The OpenGL ES 1.1 back end's shader: the defaults every fixed-function shader shares. Techniques,
// named matrices and vectors and the getters have no meaning without programmable shaders; the
// parameter-type forms of setTexture, setVector and setFloat go to the named ones.
class EGL_Shader : public Shader
{
public:
    EGL_Shader();
    ~EGL_Shader() override;

    void lock(LockType type) override;
    void unlock() override;
    void setTechnique(const char* name) override;
    bool hasTechnique(const char* name) override;
    void setTexture(ParamType param, BaseTexture* texture) override;
    using Shader::setTexture;
    void setMatrix(const char* name, const math::float4x4& value) override;
    using Shader::setMatrix;
    void setMatrixArray(ParamType param, math::float4x4** values, int count) override;
    void setVector(ParamType param, const math::float4& value) override;
    void setVector(const char* name, const math::float4& value) override;
    void setFloat(ParamType param, float value) override;
    void setFloat(const char* name, float value) override;
    BaseTexture* getTexture(const char* name) override;
    math::float4x4 getMatrix(const char* name) override;
    math::float4 getVector(const char* name) override;
    float getFloat(const char* name) override;
    bool enabled() const override;

    // The fixed-function switches of the shader.
    virtual int flags() const = 0;
};

} // namespace gr
