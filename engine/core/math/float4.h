#pragma once

#include "math/float3.h"

namespace math
{

// A homogeneous vector; also a plane (a, b, c, d) holding the points p with a*p.x + b*p.y + c*p.z + d = 0.
class float4
{
public:
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;
    float w = 0.f;

    float4() = default;
    float4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    float4(const float3& v, float w) : x(v.x), y(v.y), z(v.z), w(w) {}
    float4(const float2& v, float z, float w) : x(v.x), y(v.y), z(z), w(w) {}

    // The plane through the point with the normal as given, not normalised.
    void setPlane(const float3& normal, const float3& point);

    bool finite() const;

    // The leading components, viewed in place.
    float3& xyz() { return *reinterpret_cast<float3*>(this); }
    const float3& xyz() const { return *reinterpret_cast<const float3*>(this); }
    float2& xy() { return *reinterpret_cast<float2*>(this); }
    const float2& xy() const { return *reinterpret_cast<const float2*>(this); }

    float4& operator+=(const float4& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        w += o.w;
        return *this;
    }
    float4& operator-=(const float4& o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        w -= o.w;
        return *this;
    }
    float4& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
    float4& operator/=(float s)
    {
        x /= s;
        y /= s;
        z /= s;
        w /= s;
        return *this;
    }
};

inline float4 operator+(const float4& a, const float4& b)
{
    return float4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
}
inline float4 operator-(const float4& a, const float4& b)
{
    return float4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
}
inline float4 operator-(const float4& a)
{
    return float4(-a.x, -a.y, -a.z, -a.w);
}
inline float4 operator*(const float4& a, float s)
{
    return float4(a.x * s, a.y * s, a.z * s, a.w * s);
}
inline float4 operator*(float s, const float4& a)
{
    return float4(s * a.x, s * a.y, s * a.z, s * a.w);
}
inline float4 operator/(const float4& a, float s)
{
    return float4(a.x / s, a.y / s, a.z / s, a.w / s);
}
inline bool operator==(const float4& a, const float4& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
inline bool operator!=(const float4& a, const float4& b)
{
    return !(a == b);
}

inline float dot(const float4& a, const float4& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
inline float length(const float4& a)
{
    return sqrtf(dot(a, a));
}

// The unit vector of v, or the zero vector when v is shorter than the smallest normal float.
float4 normalize0(const float4& v);

} // namespace math
