#pragma once

#include "world/base/math/Range.h"

namespace zq
{

// Tests on ranges.
class RangeUtils
{
public:
    // Both ends included.
    static bool IsInRange(const Range& range, float x);
};

} // namespace zq
