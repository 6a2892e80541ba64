#pragma once

#include "play/render/BlendingType.h"
#include "play/render/SpritePage.h"
#include "play/render/SpriteVertex.h"
#include "world/base/math/Rect.h"
#include "world/base/math/Vec2.h"
#include "world/records/CountedArray.h"

namespace zq
{

class GraphicsDevice;

// Appends textured quads for frames of a sprite page to a caller's batch in several placements, and
// draws a batch with one texture and one blending mode in one call. k converts frame pixels to output
// units. Nothing checks capacity: the caller keeps within its arrays. Each quad's bottom edge samples
// its frame's first y edge.
class SpriteRenderer
{
public:
    using Vertices = CountedArray<SpriteVertex>;
    using Indices = CountedArray<unsigned short>;

    // Draws and empties the batch; an empty batch issues no GL call.
    static void Render(Vertices& vertices, Indices& indices, const Texture& texture,
                       BlendingType::Enum blending, GraphicsDevice& device);
    // The same with the vertices' colours.
    static void RenderWithColor(Vertices& vertices, Indices& indices, const Texture& texture,
                                BlendingType::Enum blending, GraphicsDevice& device);

    static void AddQuadCenteredAt(Vertices& vertices, Indices& indices, int frame, const Vec2& position,
                                  const SpritePage& page, float k);
    // The source rectangle, in texture pixels, stands for a frame.
    static void AddQuadCenteredAtWithSrcRect(Vertices& vertices, Indices& indices, const Vec2& position,
                                             const Rect& source, const SpritePage& page, float k);
    // With snap the half sizes are first truncated to whole units.
    static void AddQuadCenteredAtWithScale(Vertices& vertices, Indices& indices, int frame,
                                           const Vec2& position, const Vec2& scale, const SpritePage& page,
                                           float k, bool snap);
    // The anchor is measured in frame pixels from the frame's left and bottom edges.
    static void AddQuadWithAnchorPoint(Vertices& vertices, Indices& indices, int frame, const Vec2& anchor,
                                       const Vec2& position, const SpritePage& page, float k);
    static void AddQuadWithAnchorPointWithScale(Vertices& vertices, Indices& indices, int frame,
                                                const Vec2& anchor, const Vec2& position, const Vec2& scale,
                                                const SpritePage& page, float k);
    // Rotated counter-clockwise about the anchor by the angle in radians.
    static void AddQuadWithAnchorPointWithRotation(Vertices& vertices, Indices& indices, int frame,
                                                   const Vec2& anchor, const Vec2& position, float angle,
                                                   const Vec2& scale, const SpritePage& page, float k);
    // A mirrored quad turned past a quarter turn either way has its picture flipped back upright.
    static void AddQuadWithAnchorPointWithRotationAndMirror(Vertices& vertices, Indices& indices, int frame,
                                                            const Vec2& anchor, const Vec2& position,
                                                            float angle, const Vec2& scale, bool mirror,
                                                            const SpritePage& page, float k);
    // A clock wipe of the frame about its centre, swept clockwise from its top-left corner through the
    // angle (0 to 2 pi).
    static void AddQuadWithWipe(Vertices& vertices, Indices& indices, int frame, const Vec2& position,
                                float angle, const SpritePage& page, float k);
};

} // namespace zq
