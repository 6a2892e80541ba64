/*
 * Turns placement requests into quads appended to the batch's vertices and indices; drawing them
 * is left to the batch's user. Each placing method skips a frame that Has rejects, then passes
 * SpriteRenderer the page and k. Rotated, FootRotated and Band go through Anchored and Post
 * through FootScaled, with anchors in page pixels but positions and lengths in metres.
 */
#include "play/render/ItemSprites.h"

#include "play/render/SpriteBatch.h"
#include "play/render/SpritePage.h"
#include "play/render/SpriteRenderer.h"

#include <cmath>

namespace zq
{

bool ItemSprites::Has(int frame) const
{
    return frame >= 0 && frame < page.frames.count;
}

// Indexes the frames unchecked, as Height does, so Has must accept the frame first.
float ItemSprites::Width(int frame) const
{
    const Rect& r = page.frames.elements[frame].rect;
    return r.right - r.left;
}

float ItemSprites::Height(int frame) const
{
    const Rect& r = page.frames.elements[frame].rect;
    return r.top - r.bottom;
}

void ItemSprites::Centred(int frame, const Vec2& at)
{
    if (Has(frame))
    {
        SpriteRenderer::AddQuadCenteredAt(batch.vertices, batch.indices, frame, at, page, k);
    }
}

void ItemSprites::Scaled(int frame, const Vec2& at, const Vec2& scale)
{
    if (Has(frame))
    {
        SpriteRenderer::AddQuadCenteredAtWithScale(batch.vertices, batch.indices, frame, at, scale, page, k,
                                                   false);
    }
}

void ItemSprites::Anchored(int frame, const Vec2& anchor, const Vec2& at, float angle, const Vec2& scale)
{
    if (Has(frame))
    {
        SpriteRenderer::AddQuadWithAnchorPointWithRotation(batch.vertices, batch.indices, frame, anchor, at,
                                                           angle, scale, page, k);
    }
}

void ItemSprites::Rotated(int frame, const Vec2& at, float angle, const Vec2& scale)
{
    if (Has(frame))
    {
        Anchored(frame, {Width(frame) / 2.0f, Height(frame) / 2.0f}, at, angle, scale);
    }
}

void ItemSprites::FootRotated(int frame, const Vec2& at, float angle)
{
    if (Has(frame))
    {
        Anchored(frame, {Width(frame) / 2.0f, 0.0f}, at, angle, {1.0f, 1.0f});
    }
}

void ItemSprites::FootScaled(int frame, const Vec2& at, const Vec2& scale)
{
    if (Has(frame))
    {
        SpriteRenderer::AddQuadWithAnchorPointWithScale(batch.vertices, batch.indices, frame,
                                                        {Width(frame) / 2.0f, 0.0f}, at, scale, page, k);
    }
}

void ItemSprites::Post(int frame, const Vec2& at, float length)
{
    if (Has(frame) && Height(frame) > 0.0f)
    {
        // At k 0.01 a frame 50 pixels high is naturally 0.5 m, so a length of 2 gives a y scale of
        // 4. The height test above keeps this from dividing by zero.
        FootScaled(frame, at, {1.0f, length / (k * Height(frame))});
    }
}

void ItemSprites::Band(int frame, const Vec2& a, const Vec2& b)
{
    if (Has(frame) && Width(frame) > 0.0f)
    {
        const Vec2 d = {b.x - a.x, b.y - a.y};
        const float length = Length(d);
        // From (0, 0) to (3, 4) the length is 5 and the angle about 0.93 radians; only x is
        // stretched, so the band keeps its thickness.
        Anchored(frame, {0.0f, Height(frame) / 2.0f}, a, std::atan2(d.y, d.x),
                 {length / (k * Width(frame)), 1.0f});
    }
}

} // namespace zq
