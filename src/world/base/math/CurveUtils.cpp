/*
 * Evaluates a curve by scanning for the last point not later than x and blending towards its
 * successor.
 */
#include "world/base/math/CurveUtils.h"

namespace zq
{

float CurveUtils::GetValueAt(float x, const CurvePoint* points, int count)
{
    if (count <= 0)
    {
        return 0.0f;
    }
    if (x < points[0].time)
    {
        return points[0].value;
    }
    int lower = 0;
    // Equal times advance to the later point, so a step takes its new value exactly at x.
    while (lower + 1 < count && points[lower + 1].time <= x)
    {
        ++lower;
    }
    const CurvePoint& a = points[lower];
    const CurvePoint& b = points[lower + 1 < count ? lower + 1 : lower];
    const float d = b.time - a.time;
    const float f = d > 0.0f ? (x - a.time) / d : 1.0f;
    return a.value + f * (b.value - a.value);
}

} // namespace zq
