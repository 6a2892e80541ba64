/*
 * Multiplies, transposes and inverts 4x4 matrices acting on column vectors, and fills them with
 * perspective, screen and plane projections. The projection setters and setScreenTransform
 * overwrite all sixteen elements, setRotation and setTranslation touch just their own block, and
 * setObliqueClippingPlanes rewrites the third row of a projection that is already set. Perspective
 * and plane projections give homogeneous results, so a transformed point must be divided by its w.
 */
#include "math/float4x4.h"

#include "math/MatrixRows.h"
#include "math/float3x4.h"

namespace math
{

namespace
{

// The 3x3 determinant of m without row r and column c, times (-1)^(r+c).
float cofactor(const float (&m)[4][4], int r, int c)
{
    float3x3 minor;
    // mi and mj advance on kept rows and columns alone, closing the gap: with r = 1, rows 0, 2 and
    // 3 land in 0, 1 and 2.
    for (int i = 0, mi = 0; i < 4; ++i)
    {
        if (i == r)
        {
            continue;
        }
        for (int j = 0, mj = 0; j < 4; ++j)
        {
            if (j != c)
            {
                minor.m[mi][mj++] = m[i][j];
            }
        }
        ++mi;
    }
    const float d = minor.determinant();
    return (r + c) % 2 == 0 ? d : -d;
}

float sign(float v)
{
    if (v > 0.f)
    {
        return 1.f;
    }
    return v < 0.f ? -1.f : 0.f;
}

} // namespace

float4x4::float4x4(float d)
    : m{{d, 0.f, 0.f, 0.f}, {0.f, d, 0.f, 0.f}, {0.f, 0.f, d, 0.f}, {0.f, 0.f, 0.f, d}}
{
}

float4x4::float4x4(const float3x4& o)
{
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            m[i][j] = o.m[i][j];
        }
    }
    // The last element of float3x4's implied row; it lets translations survive a product.
    m[3][3] = 1.f;
}

float4x4::float4x4(const float3x3& r, const float3& t)
{
    setRotation(r);
    setTranslation(t);
    m[3][3] = 1.f;
}

float4x4 float4x4::operator*(const float4x4& b) const
{
    float4x4 r;
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            r.m[i][j] = m[i][0] * b.m[0][j] + m[i][1] * b.m[1][j] + m[i][2] * b.m[2][j] + m[i][3] * b.m[3][j];
        }
    }
    return r;
}

float4x4 float4x4::operator*(const float3x4& b) const
{
    // The row that b implies, so m[i][3] contributes to the fourth column alone.
    const float lastRow[4] = {0.f, 0.f, 0.f, 1.f};
    float4x4 r;
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            r.m[i][j] =
                m[i][0] * b.m[0][j] + m[i][1] * b.m[1][j] + m[i][2] * b.m[2][j] + m[i][3] * lastRow[j];
        }
    }
    return r;
}

float4x4 float4x4::transpose() const
{
    float4x4 r;
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            r.m[i][j] = m[j][i];
        }
    }
    return r;
}

float float4x4::determinant() const
{
    // Expansion along the first row; cofactor() already includes the alternating sign.
    return m[0][0] * cofactor(m, 0, 0) + m[0][1] * cofactor(m, 0, 1) + m[0][2] * cofactor(m, 0, 2) +
           m[0][3] * cofactor(m, 0, 3);
}

float4x4 float4x4::inverse() const
{
    // There is no singularity test: a zero determinant makes f infinite and the result non-finite.
    const float f = 1.f / determinant();
    float4x4 r;
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            // The swapped indices transpose the cofactors into the adjugate. Every element
            // computes its own 3x3 determinant, so an inverse costs twenty with the four in
            // determinant().
            r.m[i][j] = cofactor(m, j, i) * f;
        }
    }
    return r;
}

bool float4x4::finite() const
{
    return MatrixRows::finite(m);
}

float3x3 float4x4::rotation() const
{
    float3x3 r;
    MatrixRows::copyBlock(r.m, m);
    return r;
}

void float4x4::setTranslation(const float3& t)
{
    MatrixRows::setTranslation(m, t);
}

void float4x4::setRotation(const float3x3& r)
{
    MatrixRows::copyBlock(m, r.m);
}

void float4x4::setRotation(const float3& axis, float angle)
{
    setRotation(float3x3(axis, angle));
}

void float4x4::setPerspectiveProjection(float fov, float nearPlane, float farPlane, float aspect)
{
    float w = 1.f / tanf(fov * 0.5f);
    // Keeps the x scale positive when the tangent is negative.
    if (w < 0.f)
    {
        w = -w;
    }
    // With m[3][2] = 1 the output w is z, so depth becomes q * (z - nearPlane) / z: 0 at the near
    // plane and 1 at the far one. Planes at 1 and 5 give q = 1.25, and z = 5 gives 1.25 * 4 / 5 =
    // 1. The two distances must differ.
    const float q = farPlane / (farPlane - nearPlane);
    *this = float4x4(0.f);
    m[0][0] = w;
    // Reduces to w * aspect, so fov spans the x direction and aspect is width over height.
    // nearPlane cancels but must not be 0, which would give 0 / 0.
    m[1][1] = (2.f * nearPlane) / ((2.f * nearPlane / w) / aspect);
    m[2][2] = q;
    m[2][3] = -q * nearPlane;
    m[3][2] = 1.f;
}

void float4x4::setScreenTransform(float k, float sx, float sy, float z0, float z1, float x0, float y0)
{
    *this = float4x4(0.f);
    m[0][0] = k * sx;
    m[1][1] = k * sy;
    // Maps depth 0 to z0 and depth 1 to z1.
    m[2][2] = z1 - z0;
    m[0][3] = x0;
    m[1][3] = y0;
    m[2][3] = z0;
    m[3][3] = 1.f;
}

void float4x4::setPointPlaneProjection(const float3& center, const float3& normal, const float3& point)
{
    const float np = dot(normal, point);
    const float plane[4] = {normal.x, normal.y, normal.z, -np};
    const float light[4] = {center.x, center.y, center.z, 1.f};
    // The centre's signed distance from the plane, times the normal's length; at 0 the projection
    // is degenerate.
    const float e = dot(normal, center) - np;
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            // Computes e * P - light * dot(plane, P), which leaves points of the plane in place
            // after the division by w. With the centre at (0, 0, 10) and the plane z = 0, (1, 0,
            // 5) becomes (10, 0, 0, 5), which is (2, 0, 0).
            m[i][j] = (i == j ? e : 0.f) - light[i] * plane[j];
        }
    }
}

void float4x4::setDirectPlaneProjection(const float3& direction, const float3& normal, const float3& point)
{
    const float d[3] = {direction.x, direction.y, direction.z};
    const float n[3] = {normal.x, normal.y, normal.z};
    const float e = dot(normal, direction);
    const float np = dot(normal, point);
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            // After division by w = -e, P moves along d by -(dot(n, P) - np) / e and lands on the
            // plane. For d = (1, 0, -1) and the plane z = 0, e is -1 and (0, 0, 2) goes to (2, 0,
            // 0). A direction parallel to the plane makes w zero.
            m[i][j] = d[i] * n[j] - (i == j ? e : 0.f);
        }
        m[i][3] = -d[i] * np;
        m[3][i] = 0.f;
    }
    m[3][3] = -e;
}

void float4x4::setObliqueClippingPlanes(const float4& plane)
{
    // Reads the current projection before its third row is replaced, so a second call would start
    // from the altered m[2][2] and m[2][3].
    const float qx = (sign(plane.x) + m[0][2]) / m[0][0];
    const float qy = (sign(plane.y) + m[1][2]) / m[1][1];
    const float qw = (1.f + m[2][2]) / m[2][3];
    const float d = plane.x * qx + plane.y * qy - plane.z + plane.w * qw;
    // Scaling the plane by a positive factor scales d equally, so s cancels it and the new row
    // stays the same.
    const float s = 2.f / d;
    m[2][0] = s * plane.x;
    m[2][1] = s * plane.y;
    m[2][2] = s * plane.z - 1.f;
    m[2][3] = s * plane.w;
}

} // namespace math
