#pragma once

#include "world/base/math/Vec2.h"

namespace zq
{

struct SpriteBatch;
struct SpritePage;

// Places frames of the items page into a batch in an item's own frame, at k metres to the page's pixel;
// a frame the page does not hold adds nothing.
struct ItemSprites
{
    SpriteBatch& batch;
    const SpritePage& page;
    float k;

    bool Has(int frame) const;
    // The frame's size in page pixels.
    float Width(int frame) const;
    float Height(int frame) const;

    void Centred(int frame, const Vec2& at);
    void Scaled(int frame, const Vec2& at, const Vec2& scale);
    void Anchored(int frame, const Vec2& anchor, const Vec2& at, float angle, const Vec2& scale);
    // Turned about the frame's centre.
    void Rotated(int frame, const Vec2& at, float angle, const Vec2& scale = {1.0f, 1.0f});
    // Turned and scaled about the middle of the frame's bottom edge.
    void FootRotated(int frame, const Vec2& at, float angle);
    void FootScaled(int frame, const Vec2& at, const Vec2& scale);
    // The frame spans length metres upward from its foot.
    void Post(int frame, const Vec2& at, float length);
    // The frame stretched from a to b, its left edge's middle at a.
    void Band(int frame, const Vec2& a, const Vec2& b);
};

} // namespace zq
