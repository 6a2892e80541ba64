#pragma once

#include "world/base/math/Range.h"

#include <cstdint>

namespace zq
{

// The game's own seedable linear congruential generator, so that item behaviour does not depend on
// the C library's generator. Fractions queued with StubPercentages replace the next draws.
class Random
{
public:
    static constexpr int MaxStubs = 12;

    Random();

    void SetSeed(int32_t seed);
    // 0 to 32767.
    int CustomRand();
    // lo + fraction x (hi - lo), both ends reachable.
    float GetFloat(float lo, float hi);
    float GetFloat(const Range& range);
    // lo to hi, both included.
    int GetInt(int lo, int hi);
    // At most MaxStubs fractions; the rest are ignored.
    void StubPercentages(const float* values, int n);

    int32_t GetSeed() const { return seed; }

private:
    bool TakeStub(float& fraction);

    int32_t seed;
    int32_t stubCount;
    // Kept last-first, so the next stub is the one at stubCount - 1.
    float stubValues[MaxStubs];
};

} // namespace zq
