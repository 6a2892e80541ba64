#pragma once

#include "math/MatrixRows.h"
#include "math/float3x3.h"
#include "math/float4.h"

namespace math
{

class float3x4;

// A general 4x4 matrix stored row by row, acting on column vectors: projections and full transforms.
// The view space of the projections looks along +z.
class float4x4
{
public:
    float m[4][4] = {};

    float4x4() = default;
    // d on the whole diagonal, 0 elsewhere.
    explicit float4x4(float d);
    // The three rows of m, then (0, 0, 0, 1).
    explicit float4x4(const float3x4& m);
    float4x4(const float3x3& r, const float3& t);

    float4x4 operator*(const float4x4& b) const;
    // b extended by the row (0, 0, 0, 1).
    float4x4 operator*(const float3x4& b) const;

    float4 transform(const float4& v) const;
    void transform(const float4& v, float4* out) const;
    float4 operator*(const float4& v) const { return transform(v); }
    // The first three rows applied to (p, 1), with no division by w.
    float3 transform(const float3& p) const;
    void transform(const float3& p, float3* out) const;
    float3 rotate(const float3& v) const;
    void rotate(const float3& v, float3* out) const;

    float4x4 transpose() const;
    float determinant() const;
    // No singularity test: a singular matrix gives non-finite elements.
    float4x4 inverse() const;
    bool finite() const;

    float3x3 rotation() const;
    float3 translation() const { return float3(m[0][3], m[1][3], m[2][3]); }
    void setTranslation(const float3& t);
    void setRotation(const float3x3& r);
    void setRotation(const float3& axis, float angle);

    // Maps view depth near to 0 and far to 1; z is copied into w. The sign of fov does not matter.
    void setPerspectiveProjection(float fov, float nearPlane, float farPlane, float aspect);
    // x to k*sx*x + x0, y to k*sy*y + y0, depth [0, 1] to [z0, z1].
    void setScreenTransform(float k, float sx, float sy, float z0, float z1, float x0, float y0);
    // Every point to where its line through the centre meets the plane: the shadow of a point light.
    void setPointPlaneProjection(const float3& center, const float3& normal, const float3& point);
    // Every point along the direction onto the plane; points come out with w = -(normal . direction).
    void setDirectPlaneProjection(const float3& direction, const float3& normal, const float3& point);
    // Moves the near plane of this projection onto the clipping plane by replacing the third row.
    void setObliqueClippingPlanes(const float4& plane);
};

// Inline: callers apply these to every point of a mesh or a particle system.

inline void float4x4::transform(const float4& v, float4* out) const
{
    const float4 in = v;
    out->x = m[0][0] * in.x + m[0][1] * in.y + m[0][2] * in.z + m[0][3] * in.w;
    out->y = m[1][0] * in.x + m[1][1] * in.y + m[1][2] * in.z + m[1][3] * in.w;
    out->z = m[2][0] * in.x + m[2][1] * in.y + m[2][2] * in.z + m[2][3] * in.w;
    out->w = m[3][0] * in.x + m[3][1] * in.y + m[3][2] * in.z + m[3][3] * in.w;
}

inline float4 float4x4::transform(const float4& v) const
{
    float4 out;
    transform(v, &out);
    return out;
}

inline void float4x4::transform(const float3& p, float3* out) const
{
    MatrixRows::transform(m, p, out);
}

inline float3 float4x4::transform(const float3& p) const
{
    float3 out;
    transform(p, &out);
    return out;
}

inline void float4x4::rotate(const float3& v, float3* out) const
{
    MatrixRows::rotate(m, v, out);
}

inline float3 float4x4::rotate(const float3& v) const
{
    float3 out;
    rotate(v, &out);
    return out;
}

} // namespace math
