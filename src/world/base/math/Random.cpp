/*
 * Produces repeatable pseudo-random numbers from one 32-bit seed. GetFloat and GetInt first ask
 * TakeStub for a queued fraction and fall back to CustomRand when none is left; a stubbed draw
 * leaves the seed alone.
 */
#include "world/base/math/Random.h"

namespace zq
{

Random::Random() : seed(1), stubCount(0), stubValues() {}

void Random::SetSeed(int32_t newSeed)
{
    seed = newSeed;
}

int Random::CustomRand()
{
    // Unsigned arithmetic lets the product wrap; from seed 1, next is 1103527590 and the returned
    // draw 16838.
    const uint32_t next = static_cast<uint32_t>(seed) * 1103515245u + 12345u;
    seed = static_cast<int32_t>(next);
    return static_cast<int>((next >> 16) & 0x7FFF);
}

float Random::GetFloat(float lo, float hi)
{
    float fraction;
    if (TakeStub(fraction))
    {
        return lo + (hi - lo) * fraction;
    }
    return lo + (static_cast<float>(CustomRand()) / 32767.0f) * (hi - lo);
}

float Random::GetFloat(const Range& range)
{
    return GetFloat(range.min, range.max);
}

int Random::GetInt(int lo, int hi)
{
    float fraction;
    if (TakeStub(fraction))
    {
        const float value =
            static_cast<float>(lo) + ((static_cast<float>(hi) + 1.0f) - static_cast<float>(lo)) * fraction;
        // A fraction of 1 would land on hi + 1, so it is cut back to hi; for 1 to 6, 0.5 gives 4.
        return value >= static_cast<float>(hi) ? hi : static_cast<int>(value);
    }
    // Signed 32-bit with wrap-around: (0, 2147483647) makes the modulus INT_MIN and gives the draw itself.
    const int32_t span = static_cast<int32_t>(static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo) + 1u);
    // The bounds must not give a span of 0. For 1 to 6, the draw 16838 leaves 2 and returns 3.
    const int32_t offset = CustomRand() % span;
    return static_cast<int32_t>(static_cast<uint32_t>(lo) + static_cast<uint32_t>(offset));
}

// Replaces whatever was queued; {0.1, 0.9} is stored as {0.9, 0.1} and taken back as 0.1, then
// 0.9.
void Random::StubPercentages(const float* values, int n)
{
    const int count = n < 0 ? 0 : (n > MaxStubs ? MaxStubs : n);
    for (int i = 0; i < count; ++i)
    {
        stubValues[count - 1 - i] = values[i];
    }
    stubCount = count;
}

bool Random::TakeStub(float& fraction)
{
    if (stubCount <= 0)
    {
        return false;
    }
    --stubCount;
    fraction = stubValues[stubCount];
    return true;
}

} // namespace zq
