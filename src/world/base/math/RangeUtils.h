#pragma once

#include "world/base/Range.h"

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
