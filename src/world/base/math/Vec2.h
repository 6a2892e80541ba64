#pragma once

namespace zq
{

// A 2D vector: world positions in metres, screen positions in pixels.
struct Vec2
{
    float x;
    float y;
};

Vec2 Rotate(float angle, const Vec2& v);
float Length(const Vec2& v);
// No check for the zero vector: callers never pass one.
Vec2 Normalize(const Vec2& v);

} // namespace zq
