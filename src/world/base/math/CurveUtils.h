#pragma once

#include "world/base/math/Curve.h"

namespace zq
{

// Evaluation of piecewise-linear curves.
class CurveUtils
{
public:
    // Linear between neighbouring points, flat before the first and after the last; 0 without points.
    static float GetValueAt(float x, const CurvePoint* points, int count);
};

} // namespace zq
