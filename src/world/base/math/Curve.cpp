/*
 * Pairs a borrowed point array with its length and leaves evaluation to CurveUtils::GetValueAt.
 */
#include "world/base/math/Curve.h"

#include "world/base/math/CurveUtils.h"

namespace zq
{

Curve::Curve(const CurvePoint* points, int count) : points(points), count(count) {}

float Curve::GetValueAt(float x) const
{
    return CurveUtils::GetValueAt(x, points, count);
}

} // namespace zq
