/*
 * Builds the operations common to the back ends on their virtual functions: the aspect ratio, the
 * rotation of points, platform names and image loading by path. The path forms of createImage open
 * a stream and pass it, with the path as name, to the back end's createImage. RenderScene ties
 * beginScene and endScene to a scope.
 */
#include "gr/Context.h"

#include "io/AppDataInputStream.h"
#include "io/FileInputStream.h"

namespace gr
{

namespace
{

struct PlatformInfo
{
    const char* name;
    const char* description;
};

// Indexed by PlatformType, so the entries must keep the order of the enum.
const PlatformInfo PLATFORMS[Context::PLATFORM_COUNT] = {
    {"dx", "DirectX"},           {"egl", "OpenGL ES 1.1"}, {"psp", "Playstation Portable"},
    {"sw", "Software Renderer"}, {"n3d", "Nokia N3D"},     {"gles2", "OpenGL ES 2.0"},
    {"gl1", "OpenGL 1.4"},       {"gl2", "OpenGL 2.0"},    {"openvg", "OpenVG 1.1"},
};

bool isPlatform(Context::PlatformType platform)
{
    return platform >= 0 && platform < Context::PLATFORM_COUNT;
}

} // namespace

void Context::Statistics::reset()
{
    *this = Statistics();
}

Context::RenderScene::RenderScene(Context* context) : m_context(context)
{
    m_context->beginScene();
}

Context::RenderScene::~RenderScene()
{
    // Runs before m_context is destroyed, so the context is still referenced here.
    m_context->endScene();
}

Context::Context() : m_textureShadowing(false) {}

Context::~Context() = default;

void Context::hibernateContext() {}

void Context::resumeContext() {}

float Context::aspect() const
{
    // The casts avoid integer division: 480 by 320 gives 1.5, not 1.
    return static_cast<float>(width()) / static_cast<float>(height());
}

const char* Context::getString(PlatformType platform)
{
    return isPlatform(platform) ? PLATFORMS[platform].name : "";
}

const char* Context::getDescription(PlatformType platform)
{
    return isPlatform(platform) ? PLATFORMS[platform].description : "";
}

const char* Context::platformString() const
{
    return getString(platform());
}

void Context::transformPointToScreen(int& x, int& y) const
{
    // Copies are needed because x is overwritten before y is computed from it.
    const int x0 = x;
    const int y0 = y;
    switch (orientation())
    {
    case ORIENTATION_90:
        x = y0;
        y = height() - x0;
        break;
    case ORIENTATION_180:
        x = width() - x0;
        y = height() - y0;
        break;
    case ORIENTATION_270:
        x = width() - y0;
        y = x0;
        break;
    default:
        break;
    }
}

void Context::enableTextureShadowing(bool enabled)
{
    m_textureShadowing = enabled;
}

Image* Context::createImage(const lang::String& path)
{
    // The stream closes on return, so the image cannot go on reading from it later.
    io::FileInputStream stream(path);
    return createImage(stream, path);
}

Image* Context::createImageFromAppData(const lang::String& path)
{
    io::AppDataInputStream stream(path);
    return createImage(stream, path);
}

} // namespace gr
