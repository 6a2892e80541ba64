#pragma once

#include "play/render/BlendingType.h"
#include "play/render/GraphicsState.h"
#include "play/render/Texture.h"
#include "world/base/math/Color.h"
#include "world/base/math/Rect.h"
#include "world/base/math/Vec2.h"

namespace zq
{

class GraphicsDevice;

// Rectangles drawn straight onto the screen, plain or with a part of a texture.
class ScreenSpaceRenderer
{
public:
    // A strip of four vertices at z 0 in the current matrices and state.
    static void RenderQuad(const Rect& rect);
    // In pixels of the device's viewport, y upwards, turned by the screen's orientation: the state, an
    // identity model-view and a projection over the viewport, then the quad.
    static void RenderQuad(const Rect& rect, const GraphicsState& state, GraphicsDevice& device);
    // The quad showing the source rectangle of the texture, in texture pixels, with the texture
    // environment left as it is. Nothing for an empty texture.
    static void RenderQuadNoTexEnv(const Rect& rect, const Rect& source, const Texture& texture);
    // The same, modulated by the colour and blended by the mode, without culling or depth test.
    static void RenderQuad(const Rect& rect, const Rect& source, const Texture& texture,
                           GraphicsDevice& device, BlendingType::Enum mode, const Color& color);
    // The source at its own size with its left top at the position, premultiplied by the alpha.
    static void RenderQuad(const Vec2& position, const Rect& source, const Texture& texture,
                           GraphicsDevice& device, BlendingType::Enum mode, float alpha);
};

} // namespace zq
