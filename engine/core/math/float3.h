#pragma once

#include "math/float2.h"

namespace math
{

// A 3D vector or point.
class float3
{
public:
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;

    float3() = default;
    float3(float x, float y, float z) : x(x), y(y), z(z) {}
    float3(const float2& xy, float z) : x(xy.x), y(xy.y), z(z) {}

    // This vector rotated about the axis (any non-zero length) by the angle in radians.
    float3 rotate(const float3& axis, float angle) const;

    bool finite() const;

    // The first two components, viewed in place.
    float2& xy() { return *reinterpret_cast<float2*>(this); }
    const float2& xy() const { return *reinterpret_cast<const float2*>(this); }

    float3& operator+=(const float3& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    float3& operator-=(const float3& o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    float3& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    float3& operator/=(float s)
    {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
};

inline float3 operator+(const float3& a, const float3& b)
{
    return float3(a.x + b.x, a.y + b.y, a.z + b.z);
}
inline float3 operator-(const float3& a, const float3& b)
{
    return float3(a.x - b.x, a.y - b.y, a.z - b.z);
}
inline float3 operator-(const float3& a)
{
    return float3(-a.x, -a.y, -a.z);
}
inline float3 operator*(const float3& a, float s)
{
    return float3(a.x * s, a.y * s, a.z * s);
}
inline float3 operator*(float s, const float3& a)
{
    return float3(s * a.x, s * a.y, s * a.z);
}
inline float3 operator/(const float3& a, float s)
{
    return float3(a.x / s, a.y / s, a.z / s);
}
inline bool operator==(const float3& a, const float3& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
inline bool operator!=(const float3& a, const float3& b)
{
    return !(a == b);
}

inline float dot(const float3& a, const float3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline float3 cross(const float3& a, const float3& b)
{
    return float3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
inline float length(const float3& a)
{
    return sqrtf(dot(a, a));
}

// The unit vector of v, or the zero vector when v is shorter than the smallest normal float.
float3 normalize0(const float3& v);

} // namespace math
