#pragma once

#include "math/float3.h"

#include <gtest/gtest.h>

// Element-wise near-equality of the math types, for results that carry rounding.
namespace MathExpect
{

inline void expectNear(const math::float3& a, const math::float3& b, float tolerance = 1e-6f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

template <int Rows, int Columns>
void expectElementsNear(const float (&a)[Rows][Columns], const float (&b)[Rows][Columns], float tolerance)
{
    for (int r = 0; r < Rows; ++r)
    {
        for (int c = 0; c < Columns; ++c)
        {
            EXPECT_NEAR(a[r][c], b[r][c], tolerance) << "element " << r << c;
        }
    }
}

// Any matrix type, by its element array m.
template <class Matrix>
auto expectNear(const Matrix& a, const Matrix& b, float tolerance = 1e-5f) -> decltype(a.m, void())
{
    expectElementsNear(a.m, b.m, tolerance);
}

} // namespace MathExpect
