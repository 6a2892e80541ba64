#pragma once

#include "gr/EGL_Context.h"
#include "gr/EGL_Shader_Default.h"
#include "gr/EGL_State.h"
#include "gr/GraphicsException.h"
#include "hgr/Camera.h"
#include "hgr/Visual.h"
#include "lang/Format.h"
#include "lang/Ptr.h"
#include "support/GlesContext.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace test
{

// The OpenGL ES 1.1 context that reports another back end, so that the particle paths of the other
// platforms run on the real context. Given texture sizes, its file textures are blank 64 x 64 R5G6B5
// ones named by path, and a path it was not given fails to load; every requested path is recorded.
class PlatformContext : public gr::EGL_Context
{
public:
    PlatformContext(int width, int height, PlatformType platform)
        : gr::EGL_Context(width, height, ORIENTATION_0, nullptr), m_platform(platform)
    {
        gr::createShaders(this);
    }

    PlatformType platform() const override { return m_platform; }
    void setPlatform(PlatformType platform) { m_platform = platform; }

    using gr::EGL_Context::createTexture;
    gr::Texture* createTexture(const lang::String& path) override
    {
        requestedTextures.push_back(path.c_str());
        if (!fakeTextures)
        {
            return gr::EGL_Context::createTexture(path);
        }
        if (!textureFiles.count(path.c_str()))
        {
            throw gr::GraphicsException(lang::Format("No texture {0}", path));
        }
        return createTexture(64, 64, 0, gr::SurfaceFormat::SURFACE_R5G6B5, nullptr, 0);
    }

    bool fakeTextures = false;
    std::map<std::string, int> textureFiles;
    std::vector<std::string> requestedTextures;

private:
    PlatformType m_platform;
};

// A fixed-function shader of a chosen drawing priority (the templates all have 0).
class PriorityShader : public gr::EGL_Shader_Default
{
public:
    PriorityShader(gr::EGL_Context* context, int priority)
        : gr::EGL_Shader_Default(context, "priority", 0), m_priority(priority)
    {
    }

    int priority() const override { return m_priority; }

private:
    int m_priority;
};

// A visual that records "name:priority" for every draw and what the camera showed it then.
class RecordingVisual : public hgr::Visual
{
public:
    RecordingVisual(const std::string& name, std::vector<std::string>* log) : m_log(log)
    {
        setName(name.c_str());
    }

    void render(gr::Context*, hgr::Camera* camera, int priority) override
    {
        m_log->push_back(std::string(name().c_str()) + ":" + std::to_string(priority));
        drawnWithFov = camera->horizontalFov();
        drawnWithTransform = camera->transform();
        if (lightPoint)
        {
            lights = camera->getLightsSortedByDistance(*lightPoint);
        }
    }
    void getShaders(lang::Array<gr::Shader*>& out) override
    {
        for (gr::Shader* shader : shaders)
        {
            out.add(shader);
        }
    }
    void computeBound() override {}

    std::vector<gr::Shader*> shaders;
    const math::float3* lightPoint = nullptr;
    lang::Array<hgr::Light*> lights;
    float drawnWithFov = 0.0f;
    math::float3x4 drawnWithTransform;

private:
    std::vector<std::string>* m_log;
};

// A real GLES 1.1 surface with the GL state cache at its defaults, and the platform context over it.
class SceneFixture : public ::testing::Test
{
protected:
    explicit SceneFixture(int width = 64, int height = 64,
                          gr::Context::PlatformType platform = gr::Context::PLATFORM_EGL)
        : surface(width, height), m_platform(platform)
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(surface.ok()) << surface.error();
        EGL_State::sm_defaults = EGL_State();
        EGL_State::sm_current = EGL_State::sm_defaults;
        context = new PlatformContext(surface.width(), surface.height(), m_platform);
    }

    GlesContext surface;
    lang::Ptr<PlatformContext> context;

private:
    gr::Context::PlatformType m_platform;
};

} // namespace test
