/*
 * Computes centres, scaling, moves and overlaps of rectangles stored as four edges.
 */
#include "world/base/math/Rect.h"

#include <algorithm>
#include <cmath>

namespace zq
{

Vec2 Rect::Center() const
{
    return {left + std::fabs(right - left) * 0.5f, bottom + std::fabs(top - bottom) * 0.5f};
}

void Scale(Rect& r, float s)
{
    // The centre must be taken before the edges change, since it is derived from them.
    const Vec2 c = r.Center();
    const float h = std::fabs(r.top - r.bottom) * 0.5f * s;
    const float w = std::fabs(r.right - r.left) * 0.5f * s;
    r.top = c.y + h;
    r.bottom = c.y - h;
    r.left = c.x - w;
    r.right = c.x + w;
}

void Translate(Rect& r, const Vec2& v)
{
    r.top += v.y;
    r.bottom += v.y;
    r.left += v.x;
    r.right += v.x;
}

void RectAtCenter(Rect& r, const Vec2& center, float width, float height)
{
    r.top = center.y + 0.5f * height;
    r.bottom = center.y - 0.5f * height;
    r.left = center.x - 0.5f * width;
    r.right = center.x + 0.5f * width;
}

// The edges in out are written even when the result is false, and may then be inverted. Spans 0 to
// 2 and 1 to 3 give 1 to 2; rectangles that merely share an edge do not overlap.
bool AreOverlapping(const Rect& a, const Rect& b, Rect& out)
{
    out.top = std::min(a.top, b.top);
    out.bottom = std::max(a.bottom, b.bottom);
    out.left = std::max(a.left, b.left);
    out.right = std::min(a.right, b.right);
    return out.top > out.bottom && out.left < out.right;
}

bool IsStrictlyInside(const Rect& r, const Vec2& point)
{
    return r.left < point.x && point.x < r.right && r.bottom < point.y && point.y < r.top;
}

} // namespace zq
