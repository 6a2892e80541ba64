#pragma once

namespace math
{

// IEEE 754 half precision from single precision, rounding half away from zero; magnitudes below
// 2^-25 give +0 whatever their sign, and overflow gives infinity.
unsigned short floatToHalf(float value);
// Exact, subnormals, infinities and NaNs included.
float halfToFloat(unsigned short half);

} // namespace math
