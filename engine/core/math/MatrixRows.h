#pragma once

#include "math/finite.h"
#include "math/float3.h"

namespace math
{

// Operations on the leading rows of a matrix stored row by row, shared by float3x3, float3x4 and
// float4x4, whose first three rows have the same layout.
namespace MatrixRows
{

template <int Rows, int Columns> bool finite(const float (&m)[Rows][Columns])
{
    for (const auto& row : m)
    {
        for (const float v : row)
        {
            if (!math::finite(v))
            {
                return false;
            }
        }
    }
    return true;
}

// The upper-left 3x3 block times v; out may be v itself.
template <int Rows, int Columns> void rotate(const float (&m)[Rows][Columns], const float3& v, float3* out)
{
    const float3 in = v;
    out->x = m[0][0] * in.x + m[0][1] * in.y + m[0][2] * in.z;
    out->y = m[1][0] * in.x + m[1][1] * in.y + m[1][2] * in.z;
    out->z = m[2][0] * in.x + m[2][1] * in.y + m[2][2] * in.z;
}

// The first three rows applied to (p, 1); out may be p itself.
template <int Rows> void transform(const float (&m)[Rows][4], const float3& p, float3* out)
{
    const float3 in = p;
    out->x = m[0][0] * in.x + m[0][1] * in.y + m[0][2] * in.z + m[0][3];
    out->y = m[1][0] * in.x + m[1][1] * in.y + m[1][2] * in.z + m[1][3];
    out->z = m[2][0] * in.x + m[2][1] * in.y + m[2][2] * in.z + m[2][3];
}

template <int Rows> void setTranslation(float (&m)[Rows][4], const float3& t)
{
    m[0][3] = t.x;
    m[1][3] = t.y;
    m[2][3] = t.z;
}

// Copies the upper-left 3x3 block from one matrix to another.
template <int ToRows, int ToColumns, int FromRows, int FromColumns>
void copyBlock(float (&to)[ToRows][ToColumns], const float (&from)[FromRows][FromColumns])
{
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            to[i][j] = from[i][j];
        }
    }
}

} // namespace MatrixRows

} // namespace math
