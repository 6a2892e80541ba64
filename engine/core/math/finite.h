#pragma once

#include <cfloat>

namespace math
{

// True for every float between minus and plus the largest finite float; infinities and NaN fail.
inline bool finite(float v)
{
    return v >= -FLT_MAX && v <= FLT_MAX;
}

} // namespace math
