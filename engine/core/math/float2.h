/*
 * Componentwise arithmetic, exact comparison, dot product and length for a pair of floats.
 */
#pragma once

#include <cmath>

namespace math
{

// A 2D vector or point.
class float2
{
public:
    // float3::xy() and float4::xy() reinterpret their leading floats as this class, so x and y
    // must stay its only data members, in this order.
    float x = 0.f;
    float y = 0.f;

    float2() = default;
    float2(float x, float y) : x(x), y(y) {}

    float2& operator+=(const float2& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    float2& operator-=(const float2& o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    float2& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    float2& operator/=(float s)
    {
        // There is no zero test: dividing by 0 gives infinities or NaN.
        x /= s;
        y /= s;
        return *this;
    }
};

inline float2 operator+(const float2& a, const float2& b)
{
    return float2(a.x + b.x, a.y + b.y);
}
inline float2 operator-(const float2& a, const float2& b)
{
    return float2(a.x - b.x, a.y - b.y);
}
inline float2 operator-(const float2& a)
{
    return float2(-a.x, -a.y);
}
inline float2 operator*(const float2& a, float s)
{
    return float2(a.x * s, a.y * s);
}
inline float2 operator*(float s, const float2& a)
{
    return float2(s * a.x, s * a.y);
}
inline float2 operator/(const float2& a, float s)
{
    return float2(a.x / s, a.y / s);
}
inline bool operator==(const float2& a, const float2& b)
{
    // The comparison has no tolerance: 0 equals -0, and a vector holding NaN differs even from
    // itself.
    return a.x == b.x && a.y == b.y;
}
inline bool operator!=(const float2& a, const float2& b)
{
    return !(a == b);
}

inline float dot(const float2& a, const float2& b)
{
    return a.x * b.x + a.y * b.y;
}
inline float length(const float2& a)
{
    // The squares can overflow to infinity before the root is taken, for instance with components
    // near 1e20.
    return sqrtf(dot(a, a));
}

} // namespace math
