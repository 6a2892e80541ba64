/*
 * Evaluates a cubic ease and approximates sine, cosine and inverse square root.
 */
#include "world/base/math/GameMath.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace zq
{

float CubicInterp(float a, float b, float t)
{
    const float weight = ((-2.0f * t) * t) * t + (3.0f * t) * t;
    return weight * (b - a) + a;
}

float FastSinf(float x)
{
    // Measures x in half turns; k is the nearest whole one, leaving u within -0.5 to 0.5, and odd
    // k flips the sign.
    const float t = x * 0.31830987f;
    const int k = static_cast<int>(std::floor(t + 0.5f));
    const float u = t - static_cast<float>(k);
    const float z = u * (4.0f - 4.0f * std::fabs(u));
    const float result = z + 0.225f * (z * std::fabs(z) - z);
    return (k & 1) != 0 ? -result : result;
}

float FastCosf(float x)
{
    return FastSinf(0.5f * Pi - x);
}

float InvSqrtFast(float x)
{
    int32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    // The shifted float bits give a first guess that one Newton step refines; x must be positive.
    bits = 0x5F375A86 - (bits >> 1);
    float y;
    std::memcpy(&y, &bits, sizeof y);
    return y * (1.5f - (0.5f * x) * y * y);
}

} // namespace zq
