/*
 * Ends an easing early by writing its final value and full elapsed time.
 */
#include "play/transitions/CubicInterpolatorUtils.h"

namespace zq
{

void CubicInterpolatorUtils::FastFowardToEnd(CubicInterpolator& interpolator)
{
    interpolator.current = interpolator.to;
    interpolator.elapsed = interpolator.duration;
}

} // namespace zq
