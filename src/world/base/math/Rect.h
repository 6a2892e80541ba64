#pragma once

#include "world/base/math/Vec2.h"

namespace zq
{

// An axis-aligned rectangle with y growing upwards: a proper one has top >= bottom and right >= left.
struct Rect
{
    float top;
    float bottom;
    float left;
    float right;

    Vec2 Center() const;
};

// Scales the half-extents about the centre.
void Scale(Rect& r, float s);
void Translate(Rect& r, const Vec2& v);
void RectAtCenter(Rect& r, const Vec2& center, float width, float height);
// The intersection goes to out; true when it has an area.
bool AreOverlapping(const Rect& a, const Rect& b, Rect& out);
// A point on an edge is outside.
bool IsStrictlyInside(const Rect& r, const Vec2& point);

} // namespace zq
