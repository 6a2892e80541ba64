/*
 * Every overload ends in DrawStrip, which hands four corners, and texture coordinates if given, to
 * the GL as client arrays and draws them as one strip. The overload with a viewport sets state and
 * matrices first and then calls the plain one, while the textured ones go through
 * RenderQuadNoTexEnv. Those set no matrices, so the caller's current ones place the quad. Nothing
 * is kept between calls except what stays set in the GL and the device.
 */
#include "play/render/ScreenSpaceRenderer.h"

#include "gr/EGL_State.h"
#include "gr/GLFunctions.h"
#include "play/render/GraphicsDevice.h"
#include "shell/GameParams.h"

#include <array>
#include <cmath>

namespace zq
{

namespace
{

const gr::GLFunctions& GL()
{
    return gr::GLFunctions::load();
}

using StripPositions = std::array<float, 12>;

// Left-top, right-top, left-bottom, right-bottom: the strip's order.
StripPositions Strip(const Rect& r)
{
    return {r.left, r.top, 0.0f, r.right, r.top, 0.0f, r.left, r.bottom, 0.0f, r.right, r.bottom, 0.0f};
}

// The GL reads both arrays from the caller's memory during glDrawArrays, so they need to live only
// until this returns. Each client array is switched off again so that a later draw does not read a
// stale pointer.
void DrawStrip(const StripPositions& positions, const float* texcoords)
{
    const gr::GLFunctions& gl = GL();
    gl.glEnableClientState(GL_VERTEX_ARRAY);
    gl.glVertexPointer(3, GL_FLOAT, 0, positions.data());
    if (texcoords != nullptr)
    {
        gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        gl.glTexCoordPointer(2, GL_FLOAT, 0, texcoords);
    }
    gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    gl.glDisableClientState(GL_VERTEX_ARRAY);
    if (texcoords != nullptr)
    {
        gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
}

} // namespace

void ScreenSpaceRenderer::RenderQuad(const Rect& rect)
{
    DrawStrip(Strip(rect), nullptr);
}

void ScreenSpaceRenderer::RenderQuad(const Rect& rect, const GraphicsState& state, GraphicsDevice& device)
{
    const gr::GLFunctions& gl = GL();
    device.SetState(state);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
    // The projection is built afresh, so that one quad's does not compound on the one before; the turn
    // is the world renderer's for the screen's orientation.
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    const int orientation = GameParams::Orientation;
    if (orientation >= 1 && orientation <= 3)
    {
        // Issued before glOrthof, the turn applies after the projection, to the finished picture;
        // orientation 2 gives -180 degrees, and values outside 1 to 3 give no turn.
        gl.glRotatef(-90.0f * static_cast<float>(orientation), 0.0f, 0.0f, 1.0f);
    }
    const Rect& viewport = device.GetViewport();
    // The third argument is the GL's bottom, so the viewport's top edge value maps to the lower
    // side before the turn.
    gl.glOrthof(viewport.left, viewport.right, viewport.top, viewport.bottom, -1.0f, 1.0f);
    gl.glMatrixMode(GL_MODELVIEW);
    RenderQuad(rect);
}

void ScreenSpaceRenderer::RenderQuadNoTexEnv(const Rect& rect, const Rect& source, const Texture& texture)
{
    // An unset size would also make the divisions below divide by zero.
    if (texture.name == 0 || texture.width <= 0 || texture.height <= 0)
    {
        return;
    }
    const float w = static_cast<float>(texture.width);
    const float h = static_cast<float>(texture.height);
    // The pairs follow the corner order of Strip, or the picture would twist. A left edge of 64 in
    // a texture 256 wide becomes 0.25.
    const float texcoords[8] = {source.left / w, source.top / h,    source.right / w, source.top / h,
                                source.left / w, source.bottom / h, source.right / w, source.bottom / h};
    const gr::GLFunctions& gl = GL();
    EGL_State::bindTexture(0, texture.name);
    gl.glEnable(GL_TEXTURE_2D);
    DrawStrip(Strip(rect), texcoords);
    gl.glDisable(GL_TEXTURE_2D);
}

void ScreenSpaceRenderer::RenderQuad(const Rect& rect, const Rect& source, const Texture& texture,
                                     GraphicsDevice& device, BlendingType::Enum mode, const Color& color)
{
    GL().glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    device.SetState(GraphicsState{color, false, false, mode});
    RenderQuadNoTexEnv(rect, source, texture);
}

void ScreenSpaceRenderer::RenderQuad(const Vec2& position, const Rect& source, const Texture& texture,
                                     GraphicsDevice& device, BlendingType::Enum mode, float alpha)
{
    // Absolute values let the source's edges run either way. A 32 by 16 source at (10, 100) covers
    // x 10 to 42 and y 84 to 100.
    const float width = std::fabs(source.right - source.left);
    const float height = std::fabs(source.top - source.bottom);
    const Rect rect{position.y, position.y - height, position.x, position.x + width};
    RenderQuad(rect, source, texture, device, mode, Color{alpha, alpha, alpha, alpha});
}

} // namespace zq
