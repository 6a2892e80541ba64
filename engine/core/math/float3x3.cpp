/*
 * Builds rotations from a quaternion, an axis and angle or a single direction, and computes
 * products, determinants, inverses and orthonormal copies. Elements are m[row][column] and act on
 * column vectors, so the columns are the images of the coordinate axes; the basis code therefore
 * works through column() and setColumn(). Methods that return a matrix leave their operands alone,
 * while the basis generators overwrite the object.
 */
#include "math/float3x3.h"

#include "math/MatrixRows.h"

namespace math
{

namespace
{

// The largest cross product with z that still counts as pointing away from z.
const float MIN_BASIS_CROSS = 1e-10f;

// Unlike normalize0 this has no zero guard: a zero vector gives NaN components.
float3 divideByLength(const float3& v)
{
    const float len = length(v);
    return float3(v.x / len, v.y / len, v.z / len);
}

} // namespace

float3x3::float3x3(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21,
                   float m22)
    : m{{m00, m01, m02}, {m10, m11, m12}, {m20, m21, m22}}
{
}

float3x3::float3x3(float d) : m{{d, 0.f, 0.f}, {0.f, d, 0.f}, {0.f, 0.f, d}} {}

float3x3::float3x3(const quaternion& q)
{
    // 2 over the length, not its square, so that a quaternion slightly off unit length still rotates.
    const float s = 2.f / sqrtf(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // For a unit quaternion s is 2. With z = w = 0.7071, zs is 1.4142, so m[0][0] is 0 and m[1][0]
    // is 1: a quarter turn taking x to y.
    const float xs = q.x * s;
    const float ys = q.y * s;
    const float zs = q.z * s;
    m[0][0] = 1.f - (q.y * ys + q.z * zs);
    m[0][1] = q.x * ys - q.w * zs;
    m[0][2] = q.x * zs + q.w * ys;
    m[1][0] = q.x * ys + q.w * zs;
    m[1][1] = 1.f - (q.x * xs + q.z * zs);
    m[1][2] = q.y * zs - q.w * xs;
    m[2][0] = q.x * zs - q.w * ys;
    m[2][1] = q.y * zs + q.w * xs;
    m[2][2] = 1.f - (q.x * xs + q.y * ys);
}

// Forms the unit quaternion of the half angle and expands it into the matrix. Dividing by len
// allows an axis of any non-zero length; a zero axis gives NaN. Half a turn about z has z = 1 and
// w = 0, so the diagonal becomes -1, -1, 1.
float3x3::float3x3(const float3& axis, float angle)
{
    const float half = angle * 0.5f;
    const float sinHalf = sinf(half);
    const float len = length(axis);
    const float x = axis.x / len * sinHalf;
    const float y = axis.y / len * sinHalf;
    const float z = axis.z / len * sinHalf;
    const float w = cosf(half);
    m[0][0] = 1.f - 2.f * (y * y + z * z);
    m[0][1] = 2.f * (x * y - w * z);
    m[0][2] = 2.f * (x * z + w * y);
    m[1][0] = 2.f * (x * y + w * z);
    m[1][1] = 1.f - 2.f * (x * x + z * z);
    m[1][2] = 2.f * (y * z - w * x);
    m[2][0] = 2.f * (x * z - w * y);
    m[2][1] = 2.f * (y * z + w * x);
    m[2][2] = 1.f - 2.f * (x * x + y * y);
}

float3x3 float3x3::operator*(const float3x3& b) const
{
    float3x3 r;
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            // Row i of this times column j of b, so the product applies b first to a column
            // vector.
            r.m[i][j] = m[i][0] * b.m[0][j] + m[i][1] * b.m[1][j] + m[i][2] * b.m[2][j];
        }
    }
    return r;
}

float float3x3::determinant() const
{
    // The rule of Sarrus: three falling diagonals minus three rising ones.
    return m[0][0] * m[1][1] * m[2][2] + m[0][1] * m[1][2] * m[2][0] + m[0][2] * m[1][0] * m[2][1] -
           m[2][0] * m[1][1] * m[0][2] - m[2][2] * m[0][1] * m[1][0] - m[2][1] * m[0][0] * m[1][2];
}

float3x3 float3x3::transpose() const
{
    return float3x3(m[0][0], m[1][0], m[2][0], m[0][1], m[1][1], m[2][1], m[0][2], m[1][2], m[2][2]);
}

float3x3 float3x3::inverse() const
{
    const float f = 1.f / determinant();
    float3x3 r;
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            // Element (i, j) of the adjugate is the cofactor of element (j, i), written cyclically.
            const int r1 = (j + 1) % 3;
            const int r2 = (j + 2) % 3;
            const int c1 = (i + 1) % 3;
            const int c2 = (i + 2) % 3;
            // The cyclic indices carry the cofactor's sign: for i = 0, j = 1 the rows are 2, 0 and
            // the columns 1, 2, giving m[2][1] * m[0][2] - m[2][2] * m[0][1].
            r.m[i][j] = (m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1]) * f;
        }
    }
    return r;
}

float3x3 float3x3::orthonormalize() const
{
    const float3 c0 = column(0);
    const float3 c1 = column(1);
    const float3 c2 = column(2);
    const float3 e0 = divideByLength(c0);
    // Each column loses its part along the earlier ones before it is scaled, so the first keeps
    // its direction. Columns (2, 0, 0) and (3, 4, 0) give e1 = (0, 1, 0). A zero column gives NaN,
    // and a mirrored matrix stays mirrored.
    const float3 e1 = divideByLength(c1 - dot(c1, e0) * e0);
    const float3 e2 = divideByLength(c2 - dot(c2, e0) * e0 - dot(c2, e1) * e1);
    float3x3 r;
    r.setColumn(0, e0);
    r.setColumn(1, e1);
    r.setColumn(2, e2);
    return r;
}

bool float3x3::finite() const
{
    return MatrixRows::finite(m);
}

void float3x3::generateOrthonormalBasisFromZ(const float3& z, const float3& hint)
{
    // Tried in order. The three axes after the hint ensure that a unit z is not parallel to every
    // candidate.
    const float3 candidates[] = {hint, float3(1.f, 0.f, 0.f), float3(0.f, 0.f, 1.f), float3(0.f, 1.f, 0.f)};
    for (const float3& c : candidates)
    {
        const float3 x = cross(c, z);
        // This is a squared length, so the threshold 1e-10 corresponds to a cross product 1e-5
        // long.
        const float xx = dot(x, x);
        if (xx >= MIN_BASIS_CROSS)
        {
            const float3 xAxis = x / sqrtf(xx);
            setColumn(0, xAxis);
            // The order z cross x makes the basis right-handed: z = (0, 0, 1) with hint (0, 1, 0)
            // gives the identity.
            setColumn(1, cross(z, xAxis));
            setColumn(2, z);
            return;
        }
    }
    // z is too short to give a direction: any basis is as good as another.
    *this = float3x3(1.f);
}

void float3x3::generateOrthonormalBasisFromZ(const float3& z)
{
    generateOrthonormalBasisFromZ(z, float3(0.f, 1.f, 0.f));
}

void float3x3::setColumn(int c, const float3& v)
{
    m[0][c] = v.x;
    m[1][c] = v.y;
    m[2][c] = v.z;
}

} // namespace math
