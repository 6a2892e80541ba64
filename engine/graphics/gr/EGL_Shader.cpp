/*
 * Gives the shader interface neutral answers: setters that do nothing and getters that return null
 * or zero. The parameter-type setters turn the parameter into its name and call the named setter,
 * which is virtual, so a derived class need only override the named form to receive both.
 */
#include "gr/EGL_Shader.h"

namespace gr
{

EGL_Shader::EGL_Shader() = default;

EGL_Shader::~EGL_Shader() = default;

void EGL_Shader::lock(LockType) {}

void EGL_Shader::unlock() {}

void EGL_Shader::setTechnique(const char*) {}

bool EGL_Shader::hasTechnique(const char*)
{
    // Holds for any name, as setTechnique ignores its argument.
    return true;
}

void EGL_Shader::setTexture(ParamType param, BaseTexture* texture)
{
    setTexture(toString(param), texture);
}

void EGL_Shader::setMatrix(const char*, const math::float4x4&) {}

void EGL_Shader::setMatrixArray(ParamType, math::float4x4**, int) {}

void EGL_Shader::setVector(ParamType param, const math::float4& value)
{
    setVector(toString(param), value);
}

void EGL_Shader::setVector(const char*, const math::float4&) {}

void EGL_Shader::setFloat(ParamType param, float value)
{
    setFloat(toString(param), value);
}

void EGL_Shader::setFloat(const char*, float) {}

BaseTexture* EGL_Shader::getTexture(const char*)
{
    return nullptr;
}

math::float4x4 EGL_Shader::getMatrix(const char*)
{
    // All zeros, not the identity, which is float4x4(1.0f).
    return math::float4x4(0.0f);
}

math::float4 EGL_Shader::getVector(const char*)
{
    return math::float4(0.0f, 0.0f, 0.0f, 0.0f);
}

float EGL_Shader::getFloat(const char*)
{
    return 0.0f;
}

bool EGL_Shader::enabled() const
{
    return true;
}

} // namespace gr
