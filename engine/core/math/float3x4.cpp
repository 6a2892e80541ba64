/*
 * Builds, composes and inverts affine transforms that take p to R * p + t. The quaternion and
 * axis-angle overloads first become a float3x3, whose block is copied into the left columns, while
 * the translation goes separately into the fourth. setRotation and setTranslation therefore leave
 * each other's part unchanged, whereas the reflection and inverse-orthonormal setters write all
 * twelve elements.
 */
#include "math/float3x4.h"

#include "math/MatrixRows.h"
#include "math/float4x4.h"

namespace math
{

float3x4::float3x4(float d) : m{{d, 0.f, 0.f, 0.f}, {0.f, d, 0.f, 0.f}, {0.f, 0.f, d, 0.f}} {}

float3x4::float3x4(const float3x3& r, const float3& t)
{
    setRotation(r);
    setTranslation(t);
}

float3x4::float3x4(const float3x3& r, const float3& t, const float3& s)
{
    const float sc[3] = {s.x, s.y, s.z};
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            // The scale multiplies columns, not rows: s = (2, 1, 1) doubles column 0, stretching
            // along x before the rotation.
            m[i][j] = r.m[i][j] * sc[j];
        }
    }
    setTranslation(t);
}

float3x4::float3x4(const quaternion& q, const float3& t) : float3x4(float3x3(q), t) {}

float3x4::float3x4(const quaternion& q, const float3& t, const float3& s) : float3x4(float3x3(q), t, s) {}

float3x4::float3x4(const float4x4& o)
{
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            // The fourth row of o is dropped, so any perspective part is lost.
            m[i][j] = o.m[i][j];
        }
    }
}

float3x4 float3x4::operator*(const float3x4& b) const
{
    float3x4 r;
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            r.m[i][j] = m[i][0] * b.m[0][j] + m[i][1] * b.m[1][j] + m[i][2] * b.m[2][j];
        }
        // The implied last row of b adds this translation to the fourth column alone, giving R *
        // b.t + t.
        r.m[i][3] += m[i][3];
    }
    return r;
}

void float3x4::setTranslation(const float3& t)
{
    MatrixRows::setTranslation(m, t);
}

void float3x4::setRotation(const float3x3& r)
{
    MatrixRows::copyBlock(m, r.m);
}

void float3x4::setRotation(const float3& axis, float angle)
{
    setRotation(float3x3(axis, angle));
}

void float3x4::setRotation(const quaternion& q)
{
    setRotation(float3x3(q));
}

void float3x4::getRotation(float3x3* out) const
{
    MatrixRows::copyBlock(out->m, m);
}

float3x3 float3x4::rotation() const
{
    float3x3 r;
    getRotation(&r);
    return r;
}

float3 float3x4::scale() const
{
    const float3x3 r = rotation();
    // Lengths carry no sign, so a mirrored axis reports a positive scale.
    return float3(length(r.column(0)), length(r.column(1)), length(r.column(2)));
}

void float3x4::setInverseOrthonormalTransform(const float3x3& r, const float3& t)
{
    const float3x3 rt = r.transpose();
    setRotation(rt);
    // Solving q = r * p + t for p gives rt * q - rt * t, with the transpose standing in for the
    // inverse.
    setTranslation(-(rt * t));
}

void float3x4::setReflection(const float4& plane)
{
    const float n[3] = {plane.x, plane.y, plane.z};
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            // For the plane z = 3, stored as (0, 0, 1, -3), m[2][2] is -1 and m[2][3] is 6, so z =
            // 1 maps to 5.
            m[i][j] = (i == j ? 1.f : 0.f) - 2.f * n[i] * n[j];
        }
        m[i][3] = -2.f * plane.w * n[i];
    }
}

float float3x4::determinant3() const
{
    return rotation().determinant();
}

float3x4 float3x4::inverse() const
{
    const float3x3 inv = rotation().inverse();
    return float3x4(inv, -(inv * translation()));
}

bool float3x4::finite() const
{
    return MatrixRows::finite(m);
}

} // namespace math
