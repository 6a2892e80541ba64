#pragma once

#include "math/MatrixRows.h"
#include "math/float3.h"
#include "math/quaternion.h"

namespace math
{

// A 3x3 matrix stored row by row, acting on column vectors: a rotation, possibly with scale.
class float3x3
{
public:
    float m[3][3] = {};

    float3x3() = default;
    float3x3(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21,
             float m22);
    // d on the diagonal, 0 elsewhere.
    explicit float3x3(float d);
    explicit float3x3(const quaternion& q);
    // The right-handed rotation about the axis (any non-zero length) by the angle in radians.
    float3x3(const float3& axis, float angle);

    float3x3 operator*(const float3x3& b) const;
    float3 operator*(const float3& v) const { return rotate(v); }
    float3 rotate(const float3& v) const;
    void rotate(const float3& v, float3* out) const;

    float determinant() const;
    float3x3 transpose() const;
    // No singularity test: a singular matrix gives non-finite elements.
    float3x3 inverse() const;
    // A copy with orthonormal columns, by Gram-Schmidt from the first column on.
    float3x3 orthonormalize() const;
    bool finite() const;

    // Makes this a right-handed basis whose third column is z (expected of unit length); the first
    // column is perpendicular to the hint, or to a fallback axis when the hint is parallel to z.
    void generateOrthonormalBasisFromZ(const float3& z, const float3& hint);
    void generateOrthonormalBasisFromZ(const float3& z);

    float3 column(int c) const { return float3(m[0][c], m[1][c], m[2][c]); }
    void setColumn(int c, const float3& v);
};

// Inline: callers apply these to every point of a mesh or a particle system.

inline void float3x3::rotate(const float3& v, float3* out) const
{
    MatrixRows::rotate(m, v, out);
}

inline float3 float3x3::rotate(const float3& v) const
{
    float3 out;
    rotate(v, &out);
    return out;
}

} // namespace math
