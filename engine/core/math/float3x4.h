#pragma once

#include "math/MatrixRows.h"
#include "math/float3x3.h"
#include "math/float4.h"
#include "math/quaternion.h"

namespace math
{

class float4x4;

// An affine transform stored as three rows of four: the left 3x3 block is the linear part, the fourth
// column the translation, and the implied fourth row is (0, 0, 0, 1).
class float3x4
{
public:
    float m[3][4] = {};

    float3x4() = default;
    // d on the diagonal of the linear part, zero translation.
    explicit float3x4(float d);
    float3x4(const float3x3& r, const float3& t);
    // The scale acts before the rotation: column c of r is multiplied by s[c].
    float3x4(const float3x3& r, const float3& t, const float3& s);
    float3x4(const quaternion& q, const float3& t);
    float3x4(const quaternion& q, const float3& t, const float3& s);
    // The first three rows of m.
    explicit float3x4(const float4x4& m);

    // Applies b first.
    float3x4 operator*(const float3x4& b) const;

    float3 transform(const float3& p) const;
    void transform(const float3& p, float3* out) const;
    // The translation is weighted by v.w, which passes unchanged.
    float4 transform(const float4& v) const;
    void transform(const float4& v, float4* out) const;
    float4 operator*(const float4& v) const { return transform(v); }
    float3 rotate(const float3& v) const;
    void rotate(const float3& v, float3* out) const;

    void setTranslation(const float3& t);
    float3 translation() const { return float3(m[0][3], m[1][3], m[2][3]); }
    void setRotation(const float3x3& r);
    void setRotation(const float3& axis, float angle);
    void setRotation(const quaternion& q);
    void getRotation(float3x3* out) const;
    float3x3 rotation() const;
    // The lengths of the columns of the linear part.
    float3 scale() const;

    // The inverse of the transform (r, t), valid when r is orthonormal.
    void setInverseOrthonormalTransform(const float3x3& r, const float3& t);
    // The mirror transform of the plane; exact for a unit normal.
    void setReflection(const float4& plane);

    float determinant3() const;
    // No singularity test: a singular linear part gives non-finite elements.
    float3x4 inverse() const;
    bool finite() const;
};

// Inline: callers apply these to every point of a mesh or a particle system.

inline void float3x4::transform(const float3& p, float3* out) const
{
    MatrixRows::transform(m, p, out);
}

inline float3 float3x4::transform(const float3& p) const
{
    float3 out;
    transform(p, &out);
    return out;
}

inline void float3x4::transform(const float4& v, float4* out) const
{
    const float4 in = v;
    out->x = m[0][0] * in.x + m[0][1] * in.y + m[0][2] * in.z + m[0][3] * in.w;
    out->y = m[1][0] * in.x + m[1][1] * in.y + m[1][2] * in.z + m[1][3] * in.w;
    out->z = m[2][0] * in.x + m[2][1] * in.y + m[2][2] * in.z + m[2][3] * in.w;
    out->w = in.w;
}

inline float4 float3x4::transform(const float4& v) const
{
    float4 out;
    transform(v, &out);
    return out;
}

inline void float3x4::rotate(const float3& v, float3* out) const
{
    MatrixRows::rotate(m, v, out);
}

inline float3 float3x4::rotate(const float3& v) const
{
    float3 out;
    rotate(v, &out);
    return out;
}

} // namespace math
