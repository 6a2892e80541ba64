#pragma once

#include "world/records/CubicInterpolator.h"

namespace zq
{

// Operations on an eased value beside its own.
class CubicInterpolatorUtils
{
public:
    // Jumps to the target; the interpolator turns idle at its next update.
    static void FastFowardToEnd(CubicInterpolator& interpolator);
};

} // namespace zq
