/*
 * Converts between the two formats by integer work on their bits. Both directions split off sign,
 * exponent and mantissa, and shift a normal number's exponent by 112, the difference of the biases
 * 127 and 15. The lowest and highest exponents, which mark subnormals, infinities and NaNs, take
 * paths of their own.
 */
#include "math/half.h"

#include <cstdint>
#include <cstring>

namespace math
{

unsigned short floatToHalf(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    const std::uint32_t sign = (bits >> 16) & 0x8000u;
    const int exponent = static_cast<int>((bits >> 23) & 0xFFu);
    std::uint32_t mantissa = bits & 0x7FFFFFu;
    int rebased = exponent - 112;

    if (rebased <= 0)
    {
        if (rebased < -10)
        {
            return 0;
        }
        // Restores the implicit leading one at the subnormal scale: 2^-25 has rebased -10, is
        // shifted by 11 to 0x1000 and rounds up to 1, the smallest half.
        mantissa = (mantissa | 0x800000u) >> (1 - rebased);
        if (mantissa & 0x1000u)
        {
            mantissa += 0x2000u;
        }
        // A carry out of the ten bits lands in the exponent field: the smallest normal half.
        return static_cast<unsigned short>(sign | (mantissa >> 13));
    }
    if (exponent == 0xFF)
    {
        if (mantissa == 0)
        {
            return static_cast<unsigned short>(sign | 0x7C00u);
        }
        const std::uint32_t payload = mantissa >> 13;
        // A NaN whose upper ten mantissa bits are zero gets bit 0 set, or it would turn into
        // infinity.
        return static_cast<unsigned short>(sign | 0x7C00u | payload | (payload == 0 ? 1u : 0u));
    }
    if (mantissa & 0x1000u)
    {
        mantissa += 0x2000u;
        if (mantissa & 0x800000u)
        {
            mantissa = 0;
            ++rebased;
        }
    }
    // Must follow the rounding, which can carry: 65520 has rebased 30 and mantissa 0x7FF000,
    // rounds up to 31 and becomes infinity.
    if (rebased > 30)
    {
        return static_cast<unsigned short>(sign | 0x7C00u);
    }
    return static_cast<unsigned short>(sign | (static_cast<std::uint32_t>(rebased) << 10) | (mantissa >> 13));
}

float halfToFloat(unsigned short half)
{
    const std::uint32_t sign = static_cast<std::uint32_t>(half & 0x8000u) << 16;
    std::uint32_t exponent = (half >> 10) & 0x1Fu;
    std::uint32_t mantissa = half & 0x3FFu;
    std::uint32_t bits;
    if (exponent == 0)
    {
        if (mantissa == 0)
        {
            bits = sign;
        }
        else
        {
            // Half 0x0001 needs 10 shifts to bring its leading one to bit 10, which gives exponent
            // 103, that is 2^-24.
            int shifts = 0;
            while ((mantissa & 0x400u) == 0)
            {
                mantissa <<= 1;
                ++shifts;
            }
            bits = sign | (static_cast<std::uint32_t>(113 - shifts) << 23) | ((mantissa & 0x3FFu) << 13);
        }
    }
    else if (exponent == 31)
    {
        bits = sign | 0x7F800000u | (mantissa << 13);
    }
    else
    {
        bits = sign | ((exponent + 112) << 23) | (mantissa << 13);
    }
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

} // namespace math
