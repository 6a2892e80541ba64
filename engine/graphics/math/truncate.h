#pragma once

#include <cstdint>
#include <limits>

namespace math
{

// Conversions toward zero that saturate instead of overflowing: vertex data and bone numbers come from
// files, and a plain cast of an out-of-range float is undefined.

// NaN gives 0.
inline int truncateToInt(float value)
{
    if (!(value == value))
    {
        return 0;
    }
    if (value >= 2147483648.0f)
    {
        return std::numeric_limits<int>::max();
    }
    if (value <= -2147483648.0f)
    {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

// Negative values and NaN give 0.
inline std::uint32_t truncateToUnsigned(float value)
{
    if (!(value > 0.0f))
    {
        return 0;
    }
    if (value >= 4294967296.0f)
    {
        return std::numeric_limits<std::uint32_t>::max();
    }
    return static_cast<std::uint32_t>(value);
}

} // namespace math
