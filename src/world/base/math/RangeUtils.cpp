/*
 * Tests a float against a closed interval; NaN, or min above max, yields false.
 */
#include "world/base/math/RangeUtils.h"

namespace zq
{

bool RangeUtils::IsInRange(const Range& range, float x)
{
    return range.min <= x && x <= range.max;
}

} // namespace zq
